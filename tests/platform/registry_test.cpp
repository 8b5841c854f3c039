/*
 * Tests the settings store behind ReadRegistryString, SetRegistryValue and TRegistry. A missing
 * store file is created empty on the first read, and values come back as text. A stored value that
 * is not text raises a RegistryError naming it, while other values stay readable.
 */
#include "platform/errors.h"
#include "platform/registry.h"
#include "support/error_message.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <gtest/gtest.h>

namespace {
// Writes raw INI text as the store's whole content, replacing what was there.
void WriteStore(const QByteArray& text) {
    QFile file(SettingsStorePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}
}  // namespace

TEST(Registry, OpeningCreatesAMissingStoreWithoutWritingAValue) {
    ClearRegistry();
    ASSERT_FALSE(QFileInfo::exists(SettingsStorePath()));
    EXPECT_EQ(ReadRegistryString("InstallPath"), "");
    EXPECT_TRUE(QFileInfo::exists(SettingsStorePath()));
    EXPECT_EQ(QFileInfo(SettingsStorePath()).size(), 0);
}

TEST(Registry, ReadsTextValuesAndMissingValuesAsEmpty) {
    ClearRegistry();
    WriteStore("[General]\nInstallPath=/opt/Морвал/\nlanguage=russian\nVersion=1.0.0\nempty=\n");
    EXPECT_EQ(ReadRegistryString("InstallPath"), QStringLiteral("/opt/Морвал/"));
    EXPECT_EQ(ReadRegistryString("LANGUAGE"), "russian");  // value names ignore letter case
    EXPECT_EQ(ReadRegistryString("Version"), "1.0.0");
    EXPECT_EQ(ReadRegistryString("empty"), "");
    EXPECT_EQ(ReadRegistryString("missing"), "");

    SetRegistryValue("Version", 5);  // numbers are stored as text
    EXPECT_EQ(ReadRegistryString("Version"), "5");
}

// A list, bytes, a size and an invalid QVariant each fail the read, and the error leaves the next
// read of another name working.
TEST(Registry, AValueThatIsNotTextRaisesNamingIt) {
    for (const QVariant& value : {QVariant(QStringList{"a", "b"}), QVariant(QByteArray("\x01\x02", 2)),
                                  QVariant(QSize(1, 2)), QVariant()}) {
        ClearRegistry();
        SetRegistryValue("InstallPath", value);
        SetRegistryValue("language", "russian");
        EXPECT_TRUE(ErrorMessageOf<RegistryError>([] { ReadRegistryString("InstallPath"); }).contains("InstallPath"))
            << value.typeName();
        EXPECT_EQ(ReadRegistryString("language"), "russian");
    }
    // The same kinds as they appear in the INI file, where QSettings reads a comma list,
    // @ByteArray(...) and @Size(...) as values that are not text.
    for (const QByteArray& stored : {QByteArray("a, b"), QByteArray("@ByteArray(x)"), QByteArray("@Size(1 2)")}) {
        ClearRegistry();
        WriteStore("[General]\nInstallPath=" + stored + "\n");
        EXPECT_TRUE(ErrorMessageOf<RegistryError>([] { ReadRegistryString("InstallPath"); }).contains("InstallPath"))
            << stored.toStdString();
    }
}

TEST(Registry, OnlyOurKeyOpens) {
    ClearRegistry();
    SetRegistryValue("InstallPath", "/opt/m/");
    TRegistry registry;
    // Only the application's own key opens. After a failed open, and after CloseKey, reads return
    // empty.
    EXPECT_FALSE(registry.OpenKey("Software\\Other", true));
    EXPECT_EQ(registry.ReadString("InstallPath"), "");
    EXPECT_TRUE(registry.OpenKey("Software\\Morvallin", false));
    EXPECT_EQ(registry.ReadString("InstallPath"), "/opt/m/");
    registry.CloseKey();
    EXPECT_EQ(registry.ReadString("InstallPath"), "");

    ClearRegistry();
    EXPECT_FALSE(registry.OpenKey("Software\\Morvallin", false));  // no creation asked
    EXPECT_FALSE(QFileInfo::exists(SettingsStorePath()));
}
