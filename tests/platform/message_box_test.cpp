#include "platform/handler.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "support/modal_answerer.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

TEST(ErrorBox, AddsFullStopOnlyAfterCharactersSortingAfterIt) {
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"File not found", "File not found."},
                          Case{"Done.", "Done."},
                          Case{"Why?", "Why?."},  // '?' sorts after '.'
                          Case{"say \"x\"", "say \"x\""},
                          Case{"a-", "a-"},
                          Case{"", ""}}) {
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
    EXPECT_EQ(ErrorBoxText(QStringLiteral("Ошибка")), QStringLiteral("Ошибка."));
}

TEST(ErrorBox, HandlerExceptionIsShownAndExecutionGoesOn) {
    ModalAnswerer answerer;
    bool after = false;
    RunGuarded([] { throw FileOpenError(QStringLiteral("Cannot open file \"x\"")); });
    after = true;
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(answerer.Texts()[0], QStringLiteral("Cannot open file \"x\""));
    EXPECT_EQ(answerer.Titles()[0], QStringLiteral("Morvallin"));
    EXPECT_TRUE(after);
}
