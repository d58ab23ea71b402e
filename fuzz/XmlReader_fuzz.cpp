// The XML reader over any text: every operation on every token it reaches, in a rotation the
// input's first byte picks, until the text ends or is refused.
#include "FuzzSupport.h"

#include "core/XString.h"
#include "data/XmlReader.h"

// One operation on the current token; false when it did not move the reader on.
static bool sFuzzXmlStep(XmlReader* pReader, int choice)
{
    XString text;
    int number;
    float real;
    XmlReadGetLine(pReader);
    switch (XmlReadTokenKind(pReader))
    {
    case XML_READ_OPEN_TAG:
        if (choice % 4 == 0)
            return XmlReadInnerXml(pReader, &text);
        if (choice % 4 == 1)
            return XmlReadSkipElement(pReader);
        return XmlReadOpenTagName(pReader, &text);
    case XML_READ_ATTRIBUTE:
        XmlReadAttributeName(pReader, &text);
        if (choice % 3 == 0)
            return XmlReadAttributeInt(pReader, nullptr, &number);
        if (choice % 3 == 1)
            return XmlReadAttributeFloat(pReader, nullptr, &real);
        return XmlReadAttributeString(pReader, nullptr, &text);
    case XML_READ_TEXT:
        XmlReadTextLength(pReader);
        if (choice % 3 == 0)
            return XmlReadTextInt(pReader, &number);
        if (choice % 3 == 1)
            return XmlReadTextFloat(pReader, &real);
        return XmlReadText(pReader, &text);
    case XML_READ_CLOSE_TAG:
        return XmlReadCloseTagName(pReader, &text);
    }
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzText input(data, size);
    XmlReader reader;
    XmlReaderInit(&reader);
    int choice = size > 0 ? data[0] : 0;
    if (XmlReaderOpenMemory(&reader, input.Text()))
    {
        // A refused number leaves the token in place: the plain step moves on.
        while (XmlReadTokenKind(&reader) != XML_READ_END && !reader.mFailed)
        {
            if (!sFuzzXmlStep(&reader, choice++) && !reader.mFailed && !XmlReadNext(&reader))
                break;
        }
    }
    XmlReadGetError(&reader);
    XmlReaderDispose(&reader);
    return 0;
}
