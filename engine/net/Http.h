// A small HTTP/1.1 client over the network layer: each request is one location that connects,
// sends its request and collects the reply, which arrives in the message queue as one
// NETMSG_HTTP_RESPONSE {httpStatus, body and a NUL}. The location is freed once the reply came,
// the connection closed or the connect failed.
#pragma once

#include "core/DataArray.h"
#include "core/XString.h"

#include "WinSock.h"

struct NetLoc;

constexpr int HTTP_DEFAULT_PORT = 80;
constexpr int HTTP_REPLY_MAX_SIZE = 64 * 1024;   // received bytes; a longer reply is refused

// 0 when the network is down, the host does not resolve, every location is taken, or the host or
// path hold spaces or control characters. The host may end in ":port"; a name is resolved at once.
DataId NetHttpGet(const char* pHostText, const char* pPath);
// The body is a form (key=value pairs joined by "&", as HttpAppendFormField makes them).
DataId NetHttpPost(const char* pHostText, const char* pPath, const char* pBody);
// The same to an address looked up already (NetLookup); the host text still names the Host field.
DataId NetHttpPostTo(const sockaddr_in& address, const char* pHostText, const char* pPath, const char* pBody);
// Runs for every open request after its receive and send.
void HttpReceive(NetLoc* pLoc);

enum HttpParseResult
{
    HTTP_PARSE_INCOMPLETE,   // wait for more bytes
    HTTP_PARSE_COMPLETE,
    HTTP_PARSE_INVALID,      // the connection cannot give a usable reply
};

// Byte ranges of the reply text.
struct HttpResponse
{
    int mStatus;
    int mHeaderStart;    // behind the status line, through the empty line
    int mHeaderLength;
    int mBodyStart;
    int mBodyLength;     // Content-Length; 0 without one and for any status but 200
    bool mExtraData;     // bytes followed the body
};

// Any bytes, NULs included, are parsed by count. A body longer than maxBodyLength, a Content-Length
// that is not a plain decimal, or a first line that is no HTTP/1.0 or 1.1 status line is invalid.
HttpParseResult HttpParseResponse(const char* pText, int length, int maxBodyLength, HttpResponse* pResponse);

struct HttpLine
{
    int mStart;
    int mLength;   // without its CR LF or LF
};
// The line at *pCursor, which moves behind its end; false when no LF lies before length.
bool HttpReadLine(const char* pText, int length, int* pCursor, HttpLine* pLine);

// Appends "key=value" (behind an "&" unless the form is empty), the value percent-encoded.
void HttpAppendFormField(XString* pForm, const char* pKey, const char* pValue);
// No space or control character (bytes above 0x7F pass), so the text can stand in a request's
// line or field as it is; true for an empty text.
bool HttpIsWord(const char* pText);
