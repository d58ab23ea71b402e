# Writes a C++ source holding a file's bytes, as a resource script builds a file into a Windows
# program:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DHEADER=<header> -DNAME=<name> -P cmake/EmbedFile.cmake
# The source defines the byte array <name> and its size <name>Size, as the header declares them.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
string(STRIP "${bytes}" bytes)
file(WRITE "${OUTPUT}.tmp" "// Made by cmake/EmbedFile.cmake from ${INPUT}.\n#include \"${HEADER}\"\n\n"
     "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\nconst unsigned int ${NAME}Size = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
