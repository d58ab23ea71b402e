/*
 * Checks the HTTP client in two ways. The HttpTest cases send requests to a listener on loopback,
 * read the exact request bytes, play back scripted replies and look at the messages and the
 * locations left afterwards. The HttpParse cases call the parser and the text helpers directly,
 * without a network. In both, a reply is either still incomplete, whole, or invalid, and a request
 * that ended has to give its location back.
 */
#include "net/Http.h"

#include "NetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace std::string_literals;

// A server of the test's own on loopback that the requests go to.
class HttpTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        mListener = RawSocket(true);
        mPort = mListener.Listen();
        mHost = LoopbackHost(mPort);
    }

    RawSocket mListener{INVALID_SOCKET};   // made once the sockets are started
    int mPort = 0;
    std::string mHost;
};

TEST_F(HttpTest, GetAndPostSendTheirExactRequestTexts)
{
    ASSERT_NE(NetHttpGet(mHost.c_str(), "/path?q=1"), DATAID_NULL);
    RawSocket get = mListener.AcceptUpdating();
    EXPECT_EQ(get.ReceiveUntil("\r\n\r\n"),
              "GET /path?q=1 HTTP/1.1\r\nHost: " + mHost + "\r\nConnection: close\r\n\r\n");

    ASSERT_NE(NetHttpPost(mHost.c_str(), "/collect", "a=1&b=2"), DATAID_NULL);
    RawSocket post = mListener.AcceptUpdating();
    // The 7 asks for the body's bytes after the blank line: "a=1&b=2" has seven.
    EXPECT_EQ(post.ReceiveUntil("\r\n\r\n", 7), "POST /collect HTTP/1.1\r\nHost: " + mHost +
                                                    "\r\nConnection: close\r\nContent-Type: "
                                                    "application/x-www-form-urlencoded\r\nContent-Length: 7\r\n\r\na=1&b=2");
    EXPECT_EQ(TypesOf(UpdateAndTake(2)), (std::vector<int>{NETMSG_CONNECTED, NETMSG_CONNECTED}));
}

TEST_F(HttpTest, RequestTextsThatWouldBreakTheRequestAreRefused)
{
    // An empty host, a line break and a blank are refused by the call itself, which returns a null
    // id and takes no location, as the count at the end shows.
    const char* hosts[] = {"", "127.0.0.1\r\nX-Injected: 1", "127.0.0.1 :80"};
    for (const char* pHost : hosts)
        EXPECT_EQ(NetHttpGet(pHost, "/"), DATAID_NULL) << pHost;
    EXPECT_EQ(NetHttpGet(mHost.c_str(), "/a b"), DATAID_NULL);
    EXPECT_EQ(NetHttpPost(mHost.c_str(), "/a\nb", "x"), DATAID_NULL);
    // The top-level name .invalid is reserved, so this host cannot resolve.
    EXPECT_EQ(NetHttpGet("no-such-host.invalid", "/"), DATAID_NULL);
    EXPECT_EQ(gNetwork->mLocs.mUsedCount, 0);
}

struct ReplyCase
{
    const char* mLabel;
    std::vector<std::string> mPieces;   // sent one by one, with updates between
    bool mCloseAfter;                   // the server closes once everything is sent
    int mEvent;                         // NETMSG_HTTP_RESPONSE or NETMSG_HTTP_CLOSED
    int mStatus;
    std::string mData;                  // of the reply message: the body and its NUL
};

TEST_F(HttpTest, ScriptedRepliesEndTheRequestAndFreeItsLocation)
{
    // The s suffix keeps NULs inside the texts, where a plain literal would end at the first one.
    // A 404 is reported from its status line alone, without waiting for the headers. A body of
    // 4047 bytes still fits a message with its added NUL, 4048 in all; a Content-Length of 4048
    // closes the request before any body arrives. The endless headers run past HTTP_REPLY_MAX_SIZE
    // because the status line comes on top of that many bytes.
    const ReplyCase cases[] = {
        {"three pieces", {"HTTP/1.1 2", "00 OK\r\nContent-Len", "gth: 5\r\n\r\nhel", "lo"}, false,
         NETMSG_HTTP_RESPONSE, 200, "hello\0"s},
        {"404 at its status line", {"HTTP/1.0 404 Not Found\r\n"}, false, NETMSG_HTTP_RESPONSE, 404, "\0"s},
        {"no Content-Length", {"HTTP/1.1 200 OK\r\nServer: t\r\n\r\n"}, false, NETMSG_HTTP_RESPONSE, 200, "\0"s},
        {"binary body", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\na\0b\0c"s}, false, NETMSG_HTTP_RESPONSE, 200,
         "a\0b\0c\0"s},
        {"NUL before the headers end", {"HTTP/1.1 200 OK\r\nX: \0\r\nContent-Length: 2\r\n\r\nok"s}, false,
         NETMSG_HTTP_RESPONSE, 200, "ok\0"s},
        {"lone LF, lower case", {"HTTP/1.1 200 OK\ncontent-LENGTH:  2 \n\nok"}, false, NETMSG_HTTP_RESPONSE, 200,
         "ok\0"s},
        {"body at the message limit", {"HTTP/1.1 200 OK\r\nContent-Length: 4047\r\n\r\n" + std::string(4047, 'b')},
         false, NETMSG_HTTP_RESPONSE, 200, std::string(4047, 'b') + "\0"s},
        {"body over the message limit", {"HTTP/1.1 200 OK\r\nContent-Length: 4048\r\n\r\n"}, false,
         NETMSG_HTTP_CLOSED, 0, ""},
        {"negative Content-Length", {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n"}, false, NETMSG_HTTP_CLOSED, 0,
         ""},
        {"not HTTP", {"SSH-2.0-x\r\n"}, false, NETMSG_HTTP_CLOSED, 0, ""},
        {"endless headers", {"HTTP/1.1 200 OK\r\n" + std::string(HTTP_REPLY_MAX_SIZE, 'x')}, false,
         NETMSG_HTTP_CLOSED, 0, ""},
        {"closed before the body", {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc"}, true, NETMSG_HTTP_CLOSED, 0,
         ""},
    };
    for (const ReplyCase& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        DataId id = NetHttpGet(mHost.c_str(), "/");
        RawSocket server = mListener.AcceptUpdating();
        server.ReceiveUntil("\r\n\r\n");
        // The connected message is taken off here, so the queue is empty when the pieces start and
        // the next message is about the reply.
        EXPECT_EQ(TypesOf(UpdateAndTake(1)), std::vector<int>{NETMSG_CONNECTED});
        for (const std::string& piece : entry.mPieces)
        {
            // Looked at before each send, so it covers the pieces sent so far: the answer may come
            // after the last one, but not earlier.
            EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0) << "a reply before its last piece";
            server.SendAll(piece);
            UpdateSome(2);
        }
        if (entry.mCloseAfter)
            server.Close();
        std::vector<TakenMessage> messages = UpdateAndTake(1);
        // Stops here if the count is off, since the lines below read messages[0].
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].mLocId, id);
        EXPECT_EQ(messages[0].mType, entry.mEvent);
        EXPECT_EQ(messages[0].mHttpStatus, entry.mStatus);
        EXPECT_EQ(messages[0].mData, entry.mData);
        EXPECT_EQ(NetLocFind(id), nullptr);
        // Where the server closed its own end there is nothing left to read from. Otherwise the
        // client has to close, and waiting for a text that is not sent reads on up to that point.
        if (!entry.mCloseAfter)
        {
            server.ReceiveUntil("never comes");
            EXPECT_TRUE(server.PeerClosed());
        }
        // A request ends with one message; a second one about the same request would turn up in
        // these rounds.
        UpdateSome(3);
        EXPECT_EQ(NetworkMessageQueue()->GetCount(), 0);
    }
}

TEST_F(HttpTest, FailedConnectFreesTheLocation)
{
    // Nobody listens on this port, so the connection is refused. The failure comes as a message
    // after an update, not from the call, which has already given out an id.
    DataId id = NetHttpGet(LoopbackHost(FreePort(true)).c_str(), "/");
    std::vector<TakenMessage> messages = UpdateAndTake(1);
    EXPECT_EQ(TypesOf(messages), std::vector<int>{NETMSG_HTTP_CONNECT_FAILED});
    EXPECT_EQ(NetLocFind(id), nullptr);
}

struct ParseCase
{
    const char* mLabel;
    std::string mText;
    HttpParseResult mResult;
    int mStatus;
    int mBodyLength;
    bool mExtraData;
};

TEST(HttpParse, RepliesParseByByteCounts)
{
    DebugOutputCapture quiet;
    // The status stays 0 until its line is whole, and is then filled in even for incomplete or
    // invalid replies. The body's length stays 0 unless the reply is complete. Of "okay" two bytes
    // are the body and the other two set mExtraData.
    const ParseCase cases[] = {
        {"status line unfinished", "HTTP/1.1 200 OK", HTTP_PARSE_INCOMPLETE, 0, 0, false},
        {"headers unfinished", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", HTTP_PARSE_INCOMPLETE, 200, 0, false},
        {"body unfinished", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\no", HTTP_PARSE_INCOMPLETE, 200, 0, false},
        {"whole", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", HTTP_PARSE_COMPLETE, 200, 2, false},
        {"extra data", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokay", HTTP_PARSE_COMPLETE, 200, 2, true},
        {"last Content-Length counts", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\nContent-length: 1\r\n\r\nx",
         HTTP_PARSE_COMPLETE, 200, 1, false},
        {"Content-Length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", HTTP_PARSE_COMPLETE, 200, 0, false},
        {"other version", "HTTP/2 200\r\n", HTTP_PARSE_INVALID, 0, 0, false},
        {"no status code", "HTTP/1.1 OK\r\n", HTTP_PARSE_INVALID, 0, 0, false},
        {"length with letters", "HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n", HTTP_PARSE_INVALID, 200, 0, false},
        {"length of ten digits", "HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n", HTTP_PARSE_INVALID, 200, 0,
         false},
        {"length over the limit", "HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n", HTTP_PARSE_INVALID, 200, 0, false},
    };
    for (const ParseCase& entry : cases)
    {
        SCOPED_TRACE(entry.mLabel);
        HttpResponse response;
        // The 100 is the largest body allowed, so a Content-Length of 101 is invalid. The text
        // goes in with its byte count, which lets it hold NULs.
        EXPECT_EQ(HttpParseResponse(entry.mText.data(), (int)entry.mText.size(), 100, &response), entry.mResult);
        EXPECT_EQ(response.mStatus, entry.mStatus);
        EXPECT_EQ(response.mBodyLength, entry.mBodyLength);
        EXPECT_EQ(response.mExtraData, entry.mExtraData);
    }
}

TEST(HttpParse, HeaderAndBodyRangesCoverTheirBytes)
{
    const std::string text = "HTTP/1.1 200 OK\r\nA: b\r\nContent-Length: 3\r\n\r\nxyz";
    HttpResponse response;
    ASSERT_EQ(HttpParseResponse(text.data(), (int)text.size(), 100, &response), HTTP_PARSE_COMPLETE);
    // The status line takes 15 bytes and its line end 2, so the headers start at 17. They are 27
    // bytes with the closing blank line, which puts the body at 44.
    EXPECT_EQ(text.substr(response.mHeaderStart, response.mHeaderLength), "A: b\r\nContent-Length: 3\r\n\r\n");
    EXPECT_EQ(text.substr(response.mBodyStart, response.mBodyLength), "xyz");
}

TEST(HttpParse, FormValuesArePercentEncoded)
{
    // The first field goes in without an &, later ones get it in front. Letters and the marks ~ .
    // _ - stay as they are, while a two-byte UTF-8 letter is encoded byte by byte, as %C3%A9.
    XString form;
    HttpAppendFormField(&form, "a", "Game Launched");
    HttpAppendFormField(&form, "b", "x&y=z%~._-");
    HttpAppendFormField(&form, "c", "\xC3\xA9\n");
    EXPECT_STREQ(form.CStr(), "a=Game%20Launched&b=x%26y%3Dz%25~._-&c=%C3%A9%0A");
}

TEST(HttpParse, AWordHoldsNoSpaceOrControlCharacter)
{
    // Refused are the blank, the control bytes and 0x7F; bytes from 0x80 up pass. Where char is
    // signed those bytes are negative, so a plain comparison with the blank would refuse them too.
    const struct
    {
        const char* label;
        const char* text;
        bool word;
    } cases[] = {
        {"empty", "", true},
        {"letters, digits and marks", "UA-12_x/y?z=1&~", true},
        {"UTF-8", "caf\xC3\xA9", true},
        {"a space", "a b", false},
        {"a tab at the end", "ab\t", false},
        {"a line break", "a\r\nb", false},
        {"a control byte", "a\x01", false},
        {"delete", "a\x7F", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(HttpIsWord(c.text), c.word);
    }
}

}  // namespace
