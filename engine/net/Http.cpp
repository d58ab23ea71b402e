/*
 * Builds GET and POST texts, queues them on a network location, and turns the bytes that come back
 * into one queued message. The request calls end in sHttpRequest, which marks the location as an
 * HTTP one about to connect. HttpReceive later runs on that location repeatedly, copying out what
 * has arrived so far for HttpParseResponse, which keeps no state between runs. An incomplete
 * result changes nothing, a complete one goes to sQueueReply, and an invalid or overlong reply
 * rejects the location. The form encoder stands apart from this path and serves callers that build
 * bodies.
 */
#include "Http.h"

#include "NetBuffer.h"
#include "Network.h"

#include "core/XAscii.h"
#include "core/XLog.h"
#include "core/XMemory.h"

#include <cstring>

constexpr int HTTP_STATUS_OK = 200;
constexpr int HTTP_NUMBER_MAX_DIGITS = 9;   // stays inside an int

bool HttpIsWord(const char* pText)
{
    // Read as unsigned: where plain char is signed, bytes above 0x7F would be negative, compare
    // below the space and be refused.
    for (const unsigned char* p = (const unsigned char*)pText; *p != 0; p++)
    {
        if (*p <= ' ' || *p == 0x7F)
            return false;
    }
    return true;
}

// Host and path go into the request's lines as they are, so they may not break a line or a field.
static bool sIsRequestToken(const char* pText)
{
    return *pText != 0 && HttpIsWord(pText);
}

static DataId sHttpRequest(NetLoc* pLoc, const XString& request)
{
    // The callers pass on what they got without testing it, so a failed location ends here as a
    // null id.
    if (pLoc == nullptr)
        return DATAID_NULL;
    pLoc->locType = NETLOC_HTTP;
    pLoc->connectStatus = NETWORK_CONNECT_START;
    pLoc->role = NETLOC_ROLE_HTTP;
    NetBufferListAppendData(&pLoc->sendBuffers, request.Length(), request.CStr());
    return NetLocGetId(pLoc);
}

static bool sCanRequest(const char* pHostText, const char* pPath)
{
    // The network is tested first, so no location is asked for while it is down.
    return gNetwork != nullptr && sIsRequestToken(pHostText) && sIsRequestToken(pPath);
}

// Each request holds a location, so the server is asked to end the connection with its reply.
DataId NetHttpGet(const char* pHostText, const char* pPath)
{
    if (!sCanRequest(pHostText, pPath))
        return DATAID_NULL;
    return sHttpRequest(NetLocCreate(pHostText, HTTP_DEFAULT_PORT),
                        XStringFormat("GET %s HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n", pPath, pHostText));
}

static XString sPostRequest(const char* pHostText, const char* pPath, const char* pBody)
{
    // The length is counted with strlen and the body printed with %s, so both stop at the same
    // first NUL and the header agrees with what is sent.
    return XStringFormat("POST %s HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s",
                         pPath, pHostText, (int)strlen(pBody), pBody);
}

DataId NetHttpPost(const char* pHostText, const char* pPath, const char* pBody)
{
    if (!sCanRequest(pHostText, pPath))
        return DATAID_NULL;
    return sHttpRequest(NetLocCreate(pHostText, HTTP_DEFAULT_PORT), sPostRequest(pHostText, pPath, pBody));
}

DataId NetHttpPostTo(const sockaddr_in& address, const char* pHostText, const char* pPath, const char* pBody)
{
    if (!sCanRequest(pHostText, pPath))
        return DATAID_NULL;
    NetLoc* pLoc = NetLocAlloc();
    if (pLoc != nullptr)
        pLoc->address = address;
    return sHttpRequest(pLoc, sPostRequest(pHostText, pPath, pBody));
}

bool HttpReadLine(const char* pText, int length, int* pCursor, HttpLine* pLine)
{
    const void* pEnd = memchr(pText + *pCursor, '\n', (size_t)(length - *pCursor));
    // The cursor has not moved yet, so a caller can retry the same line.
    if (pEnd == nullptr)
        return false;
    int end = (int)((const char*)pEnd - pText);
    pLine->mStart = *pCursor;
    pLine->mLength = end - *pCursor;
    // For "AB\r\n" read from 0, end is 3, the length drops from 3 to 2 and the cursor goes to 4.
    // The length test keeps an empty line from looking at the byte before its start.
    if (pLine->mLength > 0 && pText[end - 1] == '\r')
        pLine->mLength--;
    *pCursor = end + 1;
    return true;
}

static bool sIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits at *pIndex, at most HTTP_NUMBER_MAX_DIGITS of them; false when there are none or too many.
static bool sReadNumber(const char* pText, int length, int* pIndex, int* pValue)
{
    int value = 0;
    int start = *pIndex;
    for (; *pIndex < length && sIsDigit(pText[*pIndex]); (*pIndex)++)
    {
        // Tested before the tenth digit is added, so the value is at most 999999999.
        if (*pIndex - start == HTTP_NUMBER_MAX_DIGITS)
            return false;
        value = value * 10 + (pText[*pIndex] - '0');
    }
    *pValue = value;
    // With no digit at the index, the value has been set to 0 but the result is false.
    return *pIndex > start;
}

static int sSkipBlanks(const char* pText, int length, int index)
{
    while (index < length && (pText[index] == ' ' || pText[index] == '\t'))
        index++;
    return index;
}

// "HTTP/1.1 200 OK" or "HTTP/1.0 404 Not Found": the version, then the code.
static bool sParseStatusLine(const char* pLine, int length, int* pStatus)
{
    static const int kVersionLength = 8;
    if (length < kVersionLength || (memcmp(pLine, "HTTP/1.1", 8) != 0 && memcmp(pLine, "HTTP/1.0", 8) != 0))
        return false;
    int index = sSkipBlanks(pLine, length, kVersionLength);
    // Whatever follows the code, such as the reason phrase, is not looked at.
    return sReadNumber(pLine, length, &index, pStatus);
}

enum HeaderResult
{
    HEADER_OTHER,
    HEADER_CONTENT_LENGTH,
    HEADER_BAD,
};

// Header names match without regard to case; the value must be a plain decimal.
static HeaderResult sParseContentLength(const char* pLine, int length, int* pContentLength)
{
    static const char kName[] = "content-length:";
    static const int kNameLength = (int)sizeof(kName) - 1;
    if (length < kNameLength)
        return HEADER_OTHER;
    for (int i = 0; i < kNameLength; i++)
    {
        // The name table is in lower case already, so just the line's side is folded. Its colon is
        // part of the match, which keeps longer header names from matching.
        if (XAsciiToLower(pLine[i]) != kName[i])
            return HEADER_OTHER;
    }
    int index = sSkipBlanks(pLine, length, kNameLength);
    if (!sReadNumber(pLine, length, &index, pContentLength))
        return HEADER_BAD;
    // Blanks may follow the number but nothing else may: "5" and "5  " are good, while "5, 5" and
    // "5x" are bad. "-5" has already failed above for want of a digit.
    return sSkipBlanks(pLine, length, index) == length ? HEADER_CONTENT_LENGTH : HEADER_BAD;
}

// Reads header lines up to the empty one; the last Content-Length counts (-1: none).
static HttpParseResult sParseHeaders(const char* pText, int length, int* pCursor, int* pContentLength)
{
    *pContentLength = -1;
    HttpLine line;
    for (;;)
    {
        if (!HttpReadLine(pText, length, pCursor, &line))
            return HTTP_PARSE_INCOMPLETE;
        if (line.mLength == 0)
            return HTTP_PARSE_COMPLETE;
        // Other headers leave the length as it was. A malformed length ends the parse at once,
        // even if a good one came before it.
        if (sParseContentLength(pText + line.mStart, line.mLength, pContentLength) == HEADER_BAD)
            return HTTP_PARSE_INVALID;
    }
}

HttpParseResult HttpParseResponse(const char* pText, int length, int maxBodyLength, HttpResponse* pResponse)
{
    *pResponse = {};
    int cursor = 0;
    HttpLine line;
    if (!HttpReadLine(pText, length, &cursor, &line))
        return HTTP_PARSE_INCOMPLETE;
    if (!sParseStatusLine(pText + line.mStart, line.mLength, &pResponse->mStatus))
        return HTTP_PARSE_INVALID;
    // Any other status is complete as soon as its first line is in, without waiting for headers;
    // the ranges stay zero, so the queued body is empty.
    if (pResponse->mStatus != HTTP_STATUS_OK)
    {
        XDebugPrintf("http response line: %.*s", line.mLength, pText + line.mStart);
        return HTTP_PARSE_COMPLETE;
    }
    pResponse->mHeaderStart = cursor;
    int contentLength = -1;
    HttpParseResult headers = sParseHeaders(pText, length, &cursor, &contentLength);
    if (headers != HTTP_PARSE_COMPLETE)
        return headers;
    pResponse->mHeaderLength = cursor - pResponse->mHeaderStart;
    pResponse->mBodyStart = cursor;
    // Covers both a missing length (-1) and a stated 0; bytes behind the headers are then not
    // examined.
    if (contentLength <= 0)
        return HTTP_PARSE_COMPLETE;
    // Tested before the wait below, so an oversized body is refused from its header alone instead
    // of being collected first.
    if (contentLength > maxBodyLength)
        return HTTP_PARSE_INVALID;
    // With the body at 40 and a length of 5, 43 bytes are incomplete, 45 are complete, and 46 are
    // complete with mExtraData set.
    if (length - cursor < contentLength)
        return HTTP_PARSE_INCOMPLETE;
    pResponse->mBodyLength = contentLength;
    pResponse->mExtraData = length - cursor > contentLength;
    return HTTP_PARSE_COMPLETE;
}

// The request is over: the update frees its location once it sees it closed.
static void sQueueReply(NetLoc* pLoc, const char* pText, const HttpResponse& response)
{
    if (response.mExtraData)
        XDebugPrintf("extra data after http response");
    // pText is the caller's separate copy, so it stays valid after the buffers are freed.
    NetBufferListFree(&pLoc->receiveBuffers);
    NetworkMessage* pMessage = NetMessageAlloc();
    pMessage->locId = NetLocGetId(pLoc);
    pMessage->messageType = NETMSG_HTTP_RESPONSE;
    pMessage->httpStatus = response.mStatus;
    // The count includes the NUL added below. HttpReceive caps the body at MAX_NET_MESSAGE_SIZE -
    // 1 to leave room for it.
    pMessage->messageLength = response.mBodyLength + 1;
    memcpy(pMessage->data, pText + response.mBodyStart, (size_t)response.mBodyLength);
    pMessage->data[response.mBodyLength] = 0;
    gNetwork->mMessageQueue.AddTail(pMessage);
    pLoc->connectStatus = NETWORK_CONNECT_FAILED;
}

// The reply stays in the receive buffers until it is whole, and is parsed afresh from there.
void HttpReceive(NetLoc* pLoc)
{
    int length = NetBufferTotalReceivedSize(pLoc);
    if (length == 0)
        return;
    // Bounds the copy made on each run, and also a reply whose headers never end.
    if (length > HTTP_REPLY_MAX_SIZE)
    {
        NetLocReject(pLoc, "http response too long");
        return;
    }
    char* pText = (char*)XMalloc(length);
    // The false leaves the bytes in the receive buffers, so an incomplete reply can be read again
    // from its start next time.
    NetBufferGetReceiveData(pLoc, pText, length, false);
    HttpResponse response;
    HttpParseResult result = HttpParseResponse(pText, length, MAX_NET_MESSAGE_SIZE - 1, &response);
    if (result == HTTP_PARSE_COMPLETE)
        sQueueReply(pLoc, pText, response);
    // Safe to free only here, since sQueueReply copies the body out of this text.
    XFree(pText);
    if (result == HTTP_PARSE_INVALID)
        NetLocReject(pLoc, "bad http response");
}

static bool sIsUnreserved(char c)
{
    return sIsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.' ||
           c == '~';
}

void HttpAppendFormField(XString* pForm, const char* pKey, const char* pValue)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (!pForm->IsEmpty())
        pForm->Append("&");
    // The key goes in unencoded, so it must be plain text without "&", "=" or "%".
    pForm->Append(pKey);
    pForm->Append("=");
    // Unsigned, so that the shift below gives a table index from 0 to 15 for high bytes too.
    for (const unsigned char* p = (const unsigned char*)pValue; *p != 0; p++)
    {
        // Room for "%XX" and its NUL. An unreserved byte stays a one-character string; a space,
        // 0x20, becomes "%20", and a UTF-8 character is encoded byte by byte.
        char encoded[4] = {(char)*p, 0, 0, 0};
        if (!sIsUnreserved((char)*p))
        {
            encoded[0] = '%';
            encoded[1] = kHex[*p >> 4];
            encoded[2] = kHex[*p & 15];
        }
        pForm->Append(encoded);
    }
}
