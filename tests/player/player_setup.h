#pragma once

// Shared by the player's tests: install folders with real pack archives in
// "mult/", a library index and a playlist; the four windows created as the
// program creates them, with every timer stopped so that each test drives
// the animation step itself.

#include "app/form3.h"
#include "app/startup.h"
#include "library/form2.h"
#include "platform/message_box.h"
#include "platform/pointer_watch.h"
#include "platform/timer.h"
#include "player/form1.h"
#include "player/form7.h"
#include "player/gated_timer.h"
#include "player/playback_state.h"
#include "support/modal_answerer.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

#include <zip.h>

#include <cstdlib>
#include <memory>

namespace player_test {

using Entries = QList<QPair<QString, QByteArray>>;

inline QByteArray Fixture(const QString& relative) {
    QFile file(QStringLiteral(MORVALLIN_FIXTURES_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// A 64 × 64 GIF of 8 frames and an 8 × 8 GIF of one frame.
inline QByteArray BigGif() { return Fixture(QStringLiteral("gif/walk_64x64.gif")); }
inline QByteArray SmallGif() { return Fixture(QStringLiteral("gif/one_frame.gif")); }

// Writes a zip archive of deflated entries.
inline void WriteZip(const QString& path, const Entries& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        std::abort();
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            std::abort();
    }
    if (zip_close(archive) != 0)  // the buffers are read here: `entries` still holds them
        std::abort();
}

// An install folder: packs in "mult/" with one library section each (in the
// order they are added), and the playlist.
class PlayerInstall : public TempInstall {
public:
    PlayerInstall() { MakeDir(QStringLiteral("mult")); }

    // A pack file named `file` in "mult/" holding "config.ini" and the
    // entries, registered in "list.ini" under `name`.
    void AddPack(const QString& name, const QString& file, const QByteArray& config, const Entries& entries) {
        Entries all = entries;
        all.prepend({QStringLiteral("config.ini"), config});
        WriteZip(FilePath(QStringLiteral("mult/") + file), all);
        sections_ << QStringLiteral("[project%1]\r\nproject_name=%2\r\npath=%3\r\n")
                         .arg(sections_.size() + 1)
                         .arg(name, file);
    }
    // A one-state pack whose first image is the 8 × 8 GIF.
    void AddSimplePack(const QString& name, const QByteArray& config) {
        AddPack(name, name + QStringLiteral(".wdlp"), config, {{QStringLiteral("1.gif"), SmallGif()}});
    }

    // Writes "list.ini" and "playlist.txt" and registers the folder.
    void Finish(const QStringList& playlist) const {
        Write(QStringLiteral("list.ini"),
              (QStringLiteral("[conf]\r\ncol=%1\r\n").arg(sections_.size()) + sections_.join(QString())).toUtf8());
        QString lines;
        for (const QString& name : playlist)
            lines += name + QStringLiteral("\r\n");
        Write(QStringLiteral("playlist.txt"), lines.toUtf8());
        Register();
    }

private:
    QStringList sections_;
};

// The playback state as at program start: each test starts a new "run".
inline void ResetPlaybackState() {
    PackIndex = StateIndex = SpeedX = SpeedY = SpeedGif = 0;
    EndLeft = EndTop = DelayTicks = BarFlag = MaxTop = MaxLeft = 0;
    FormulaX.clear();
    FormulaY.clear();
    FormulaLimX.clear();
    FormulaLimY.clear();
}

inline void StopAllTimers() {
    for (TTimer* timer : {Form2->Timer1, Form2->Timer2, Form2->UpdateTimer, Form7->Timer1, Form7->Timer4})
        timer->SetEnabled(false);
    Form7->Timer2->SetEnabled(false);
    Form7->Timer3->SetEnabled(false);
}

// The four windows, created as at start-up (the animation window's creation
// loads the first pack of the playlist), then every timer stopped. The boxes
// that the creation shows are answered and kept in Boxes().
class Windows {
public:
    Windows() {
        ResetPlaybackState();
        {
            ModalAnswerer answerer;
            CreateWindows();
            boxes_ = answerer.Texts();
        }
        StopAllTimers();
    }
    ~Windows() { DestroyWindows(); }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    const QStringList& Boxes() const { return boxes_; }

private:
    QStringList boxes_;
};

// One animation step as the timer runs it: an error goes to the error box,
// which is answered before the next step (while it is open, a further error
// of the step would show no box); returns the texts of the boxes shown.
inline QStringList Step(int count = 1) {
    ModalAnswerer answerer;
    for (int i = 0; i < count; ++i) {
        Form7->Timer1->Fire();
        QDeadlineTimer deadline(10000);
        while (ErrorBoxOpenFor(Form7->Timer1) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return answerer.Texts();
}

}  // namespace player_test
