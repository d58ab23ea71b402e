// The HTTP reply parser over any bytes: ranges stay inside the reply, and a verdict on a prefix
// (whole or refused) does not change when more bytes follow.
#include "FuzzSupport.h"

#include "net/Http.h"

constexpr int FUZZ_MAX_BODY = 4047;

static bool sInside(int start, int length, int size)
{
    return start >= 0 && length >= 0 && start + length <= size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzText input(data, size);
    int length = (int)size;
    HttpResponse whole;
    HttpParseResult result = HttpParseResponse(input.Text(), length, FUZZ_MAX_BODY, &whole);
    if (!sInside(whole.mHeaderStart, whole.mHeaderLength, length) || !sInside(whole.mBodyStart, whole.mBodyLength, length))
        FuzzFail("a range outside the reply");
    if (whole.mBodyLength > FUZZ_MAX_BODY)
        FuzzFail("a body over the limit");

    FuzzText prefix(data, size / 2);
    HttpResponse early;
    HttpParseResult earlyResult = HttpParseResponse(prefix.Text(), (int)prefix.Size(), FUZZ_MAX_BODY, &early);
    if (earlyResult != HTTP_PARSE_INCOMPLETE &&
        (earlyResult != result || early.mStatus != whole.mStatus || early.mBodyStart != whole.mBodyStart ||
         early.mBodyLength != whole.mBodyLength))
        FuzzFail("more bytes changed a finished verdict");
    return 0;
}
