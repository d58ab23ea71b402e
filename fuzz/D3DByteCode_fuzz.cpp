// The shader byte code the Direct3D stand-in reads from shader assets: any bytes are refused or
// read, and code that reads writes back to the very same bytes.
#include "FuzzSupport.h"

#include "D3DByteCode.h"
#include "D3DX9Shader.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    D3DByteCode code;
    if (!D3DByteCodeRead(bytes.data(), bytes.size(), &code))
        return 0;
    if (D3DByteCodeWrite(code) != bytes)
        FuzzFail("code read from bytes writes different bytes");
    if (D3DXGetShaderSize((const DWORD*)bytes.data()) != size)
        FuzzFail("the claimed size differs from the blob's");
    return 0;
}
