// main() of every unit test: a headless application object (so widgets,
// timers and modal boxes work as in the program) and a settings store of the
// test's own, so no test ever reads or writes the user's real one.
#include "platform/application.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    UseTemporarySettingsStore();
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
