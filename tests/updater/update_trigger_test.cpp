#include "app/startup.h"
#include "library/form2.h"

#include "https_server.h"
#include "platform/thread_component.h"
#include "platform/timer.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>

namespace {
const QString kVersionPath = QStringLiteral("/ru/downloads/setup/update.ver");
const QString kInstallerPath = QStringLiteral("/ru/downloads/setup/setup.sh");

class UpdateTrigger : public testing::Test {
protected:
    void SetUp() override {
        qputenv("TMP", temp_.path().toUtf8());
        SetRegistryValue("Version", "1.0");
        const QByteArray installer = "#!/bin/sh\ntouch '" + MarkerPath().toUtf8() + "'\n";
        server_.Put(kInstallerPath, installer);
        server_.Put(kVersionPath, "[update]\r\nsetup_name=setup.sh\r\nver=1.0\r\nmd5=" +
                                      QCryptographicHash::hash(installer, QCryptographicHash::Md5).toHex() + "\r\n");
        Form2->updateServer.baseUrl = server_.Url();
        Form2->updateServer.connection.caFile = certificate_.cert;
        Form2->updateServer.connection.stallSeconds = 2;
    }
    void TearDown() override {
        qunsetenv("TMP");
        ClearRegistry();
    }

    void ExitDuringATrickle(const QString& trickledPath);
    QString MarkerPath() const { return markers_.path() + "/installer-ran"; }

    QTemporaryDir markers_;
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

// Exit while a check receives a trickle of a byte a second, which never
// trips the stall limit: a second start meanwhile is ignored, and the
// windows' destruction at exit aborts the transfer at once, with nothing
// more saved and nothing started, whichever request was under way.
void UpdateTrigger::ExitDuringATrickle(const QString& trickledPath) {
    Form2->updateServer.connection.stallSeconds = 60;
    server_.Trickle(trickledPath);
    std::atomic<bool> ended{false};
    const auto afterRun = Form2->IdThreadComponent1->OnAfterRun;
    Form2->IdThreadComponent1->OnAfterRun = [&] {
        afterRun();
        ended = true;
    };

    Form2->IdThreadComponent1->Start();
    ASSERT_TRUE(WaitUntil([&] { return server_.RequestedPaths().contains(trickledPath); }));
    Form2->IdThreadComponent1->Start();
    Form3->Button1->click();
    EXPECT_FALSE(ended);

    QElapsedTimer exit;
    exit.start();
    DestroyWindows();

    EXPECT_LT(exit.elapsed(), 10000);  // the trickle would go on for a minute or more
    EXPECT_TRUE(ended);
    EXPECT_EQ(server_.RequestedPaths().count(trickledPath), 1);
    EXPECT_FALSE(QFileInfo::exists(temp_.path() + "/Morvallin/setup.sh"));
    EXPECT_FALSE(QFileInfo::exists(MarkerPath()));
}

TEST_F(UpdateTrigger, ExitAbortsAVersionFileTrickle) {
    ExitDuringATrickle(kVersionPath);
    EXPECT_FALSE(QFileInfo::exists(temp_.path() + "/Morvallin/update.ver"));
}

TEST_F(UpdateTrigger, ExitAbortsAnInstallerTrickle) {
    SetRegistryValue("Version", "0.9");
    ExitDuringATrickle(kInstallerPath);
    EXPECT_TRUE(QFileInfo::exists(temp_.path() + "/Morvallin/update.ver"));
}
