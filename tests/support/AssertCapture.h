// Turns engine assertions into test results: a failed check throws out of the code under test.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct XAssertFailure
{
    std::string mExpression;
    std::string mMessage;
    std::string mFunction;
};

// Installs the throwing hook for its lifetime.
class AssertCapture
{
public:
    AssertCapture();
    ~AssertCapture();
};

// The statement must fail an assertion whose expression contains `expression` ("" matches the
// unconditional form, whose expression is empty).
#define EXPECT_XASSERT(statement, expression)                                                    \
    do                                                                                           \
    {                                                                                            \
        AssertCapture assertCapture_;                                                            \
        try                                                                                      \
        {                                                                                        \
            statement;                                                                           \
            ADD_FAILURE() << "no assertion from: " #statement;                                   \
        }                                                                                        \
        catch (const XAssertFailure& failure_)                                                   \
        {                                                                                        \
            if (std::string(expression).empty())                                                 \
                EXPECT_EQ(failure_.mExpression, "");                                             \
            else                                                                                 \
                EXPECT_NE(failure_.mExpression.find(expression), std::string::npos)             \
                    << "assertion was '" << failure_.mExpression << "'";                       \
        }                                                                                        \
    } while (0)
