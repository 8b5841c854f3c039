#include "library/form2.h"

#include "https_server.h"
#include "platform/thread_component.h"
#include "platform/timer.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>

namespace {
const QString kVersionPath = QStringLiteral("/ru/downloads/setup/update.ver");

class UpdateTrigger : public testing::Test {
protected:
    void SetUp() override {
        qputenv("TMP", temp_.path().toUtf8());
        SetRegistryValue("Version", "1.0");
        server_.Put(kVersionPath, "[update]\r\nsetup_name=setup.sh\r\nver=1.0\r\n");
        Form2->updateServer.baseUrl = server_.Url();
        Form2->updateServer.connection.caFile = certificate_.cert;
        Form2->updateServer.connection.stallSeconds = 2;
    }
    void TearDown() override {
        qunsetenv("TMP");
        ClearRegistry();
    }

    const TestCertificate& certificate_ = TestCertificate::Shared("server");
    QTemporaryDir temp_;
    HttpsServer server_{certificate_};
    TestWindows windows_;
};
}  // namespace

// The timer fires once, 20 minutes after creation, and starts a check only
// when automatic updates are on; Button1 of the hidden main window starts one
// whatever the box says.
TEST_F(UpdateTrigger, TimerFiresOnceAndStartsACheckOnlyWhenTheBoxIsChecked) {
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        const size_t before = server_.Requests().size();
        Form2->UpdateTimer->SetEnabled(true);
        EXPECT_EQ(Form2->UpdateTimer->Interval(), 1200000);
        Form2->updatecheckbox->setChecked(checked);

        Form2->UpdateTimer->Fire();
        Form2->IdThreadComponent1->WaitFor();

        EXPECT_FALSE(Form2->UpdateTimer->Enabled());
        EXPECT_EQ(server_.Requests().size(), before + (checked ? 1u : 0u));
    }

    Form2->updatecheckbox->setChecked(true);  // too late for this run
    EXPECT_FALSE(Form2->UpdateTimer->Enabled());
    Form2->updatecheckbox->setChecked(false);
    const size_t before = server_.Requests().size();
    Form3->Button1->click();
    Form2->IdThreadComponent1->WaitFor();
    EXPECT_EQ(server_.Requests().size(), before + 1u);
    EXPECT_TRUE(QFileInfo::exists(temp_.path() + "/Morvallin/update.ver"));
}

// A second start while a check waits on a stalled server is ignored; the
// window's destruction at exit waits until the check has ended (the stall
// limit ends it), and then returns.
TEST_F(UpdateTrigger, StartDuringACheckIsIgnoredAndExitWaitsForTheCheck) {
    server_.Stall(kVersionPath);
    std::atomic<bool> ended{false};
    const auto afterRun = Form2->IdThreadComponent1->OnAfterRun;
    Form2->IdThreadComponent1->OnAfterRun = [&] {
        afterRun();
        ended = true;
    };

    Form2->IdThreadComponent1->Start();
    ASSERT_TRUE(WaitUntil([&] { return server_.Requests().size() == 1u; }));
    Form2->IdThreadComponent1->Start();
    Form3->Button1->click();
    EXPECT_FALSE(ended);

    delete Form2;
    Form2 = nullptr;

    EXPECT_TRUE(ended);
    EXPECT_EQ(server_.Requests().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(temp_.path() + "/Morvallin/update.ver"));
}
