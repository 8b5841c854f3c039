/*
 * Tests StrToBool and BoolToStr. StrToBool takes a number, with zero false, any other value true
 * and blanks around allowed, or true/false in any letter case, and throws a ConvertError quoting
 * the text otherwise. BoolToStr writes -1 and 0.
 */
#include "platform/errors.h"
#include "platform/str_convert.h"
#include "support/error_message.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

TEST(StrToBool, NumbersAndWords) {
    struct Case { const char* text; bool value; };
    for (const Case& c : {Case{"0", false}, Case{"-1", true}, Case{"1", true}, Case{"2", true},
                          Case{"0.0", false}, Case{"0.5", true}, Case{" 0 ", false},
                          Case{"true", true}, Case{"True", true}, Case{"FALSE", false},
                          Case{"false", false}}) {
        EXPECT_EQ(StrToBool(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(StrToBool, OtherTextRaisesQuotingIt) {
    // Hexadecimal, overflowing, infinite and not-a-number forms, blanks alone and inner blanks are
    // all rejected.
    for (const char* text : {"yes", "", " ", "on", "$1", "0x1", "1e999", "inf", "nan", "1 0", "Truee"}) {
        const QString message = ErrorMessageOf<ConvertError>([&] { StrToBool(QString::fromUtf8(text)); });
        EXPECT_TRUE(message.contains(QStringLiteral("'%1'").arg(QString::fromUtf8(text)))) << message.toStdString();
    }
}

TEST(BoolToStr, MinusOneAndZeroRoundTrip) {
    EXPECT_EQ(BoolToStr(true), QStringLiteral("-1"));
    EXPECT_EQ(BoolToStr(false), QStringLiteral("0"));
    EXPECT_TRUE(StrToBool(BoolToStr(true)));
    EXPECT_FALSE(StrToBool(BoolToStr(false)));
}
