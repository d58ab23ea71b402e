// Only a lookup against the top file's folder finds this one.
#define THIRD_VALUE wrong folder
