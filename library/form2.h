#pragma once

#include "ui_form2.h"
#include "updater/update_check.h"

#include <QString>
#include <QWidget>

#include <memory>

class QTreeWidgetItem;
class TColorDialog;
class TIdThreadComponent;
class TIniFile;
class TOpenDialog;
class TTimer;

// Variables of the settings window's unit. Both folder strings hold the
// registry's "InstallPath" (ending with the separator) from the window's
// creation on; LanguageName holds the registry's "language".
extern QString LibraryDir;
extern QString InstallDir;
extern QString LanguageName;
// True once ListBox2 holds the stored playlist: loaded from "playlist.txt"
// at creation, or written to it since. The exit save never replaces a
// stored playlist that the window did not get to load.
extern bool PlaylistLoaded;

// The settings window: bar transparency and colour, automatic updates, the
// pack library and the playlist; also the home of the update check.
class TForm2 : public QWidget, public Ui::TForm2 {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Non-visual components.
    // Timer1 (button states of page "Плей-лист") and Timer2 (switches the
    // animation step on) never fire on their own: their handlers run on the
    // changes of the two lists that they wait for (see the constructor).
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;
    TTimer* UpdateTimer = nullptr;  // 20 minutes: the update check, once
    TOpenDialog* OpenDialog1 = nullptr;  // filter "Morvallin|*.wdlp"; imports on confirmation
    TColorDialog* sColorDialog1 = nullptr;  // white until a colour is confirmed
    TIdThreadComponent* IdThreadComponent1 = nullptr;  // the update thread "update"

    // Creation, showing, closing, page switch, collapse refusal, web link.
    void FormCreate();
    void FormShow();
    void FormClose();
    void sTreeView1Change();
    void sTreeView1Collapsing(QTreeWidgetItem* Node, bool& AllowCollapse);
    void Label1MouseDown();
    void Label1MouseUp();

    // Playlist page and bar colour.
    void sButton1Click();
    void sButton2Click();
    void sButton3Click();
    void sButton4Click();
    void sButton5Click();
    void Timer1Timer();
    void Timer2Timer();

    // Pack import and removal.
    void AddMultClick();
    void OpenDialog1CanClose(bool& CanClose);
    void DelMultClick();

    // Library folders and index.
    void DeleteFilesFromPath(const QString& APath);
    void RefrashIndexIni();

    // Update check. idhttp1 fetches the version file and keeps its cookies
    // for the run; updateServer is where the check goes (the build settings;
    // tests aim it at a loopback server).
    std::unique_ptr<TIdHTTP> idhttp1 = std::make_unique<TIdHTTP>();
    updater::UpdateServer updateServer = updater::BuiltInUpdateServer();
    void UpdateTimerTimer();
    void IdThreadComponent1Run();
    void IdThreadComponent1AfterRun();
    void UpdateProgramm();

    // Names derived from the running executable's path.
    QString ProcessNameFileExe() const;
    QString ProcessNamePathFileExeA() const;
    QString ProcessNamePathFileExeB() const;

    // Left edge of a node's text, in the window's client coordinates.
    int NodeTextLeft(QTreeWidgetItem* Node) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool AddPackToLibrary(const QString& FileName, const QString& Folder);
    void LoadPlaylist();
    void FillAvailableList(int col, const TIniFile& listIni);
    void ApplyLanguageFile();
};

extern TForm2* Form2;
