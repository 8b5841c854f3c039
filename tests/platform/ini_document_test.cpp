// An edited document answers every lookup as the same lines parsed afresh
// would: the index that edits keep up to date never drifts from the text.
#include "platform/ini_document.h"
#include "platform/text_file.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The names a lookup may ask for in these cases, in several letter cases.
const QStringList kSections = {"conf", "CONF", "project1", "Project2", "project3", "a", "a]b", " x ", ""};
// Keys include "=" and the empty name as edge cases.
const QStringList kKeys = {"col", "COL", "path", "project_name", "k", "new", "=", ""};

// Parses the edited document's lines into a new document and compares every answer, absent names
// included, so any entry the edits left stale in the index shows as a mismatch.
void ExpectAnswersAsParsedAfresh(const IniDocument& edited) {
    const IniDocument fresh(edited.Lines());
    EXPECT_EQ(edited.SectionsWithKeys(), fresh.SectionsWithKeys());
    for (const QString& section : kSections) {
        EXPECT_EQ(edited.HasKeys(section), fresh.HasKeys(section)) << qPrintable(section);
        for (const QString& key : kKeys)
            EXPECT_EQ(edited.Value(section, key), fresh.Value(section, key))
                << qPrintable(section) << " / " << qPrintable(key);
    }
}
}  // namespace

TEST(IniDocument, EditsAnswerAsTheSameLinesParsedAfresh) {
    // Starts with a key before any section, the same section twice in different case, a keyless
    // section holding only a comment, and a section whose name contains a bracket.
    const QString start =
        "k=before any section\n[conf]\ncol=2\n\n[project1]\npath=a\n[Project2]\n; no key yet\n"
        "[CONF]\ncol=99\n[a]b]\nk=1\n";
    using Edit = std::function<void(IniDocument&)>;
    const struct {
        const char* what;
        Edit edit;
    } edits[] = {
        {"a value in place", [](IniDocument& d) { d.SetValue("CONF", "Col", "3"); }},
        {"a key into a middle section", [](IniDocument& d) { d.SetValue("project1", "new", "x"); }},
        {"a first key into a keyless section", [](IniDocument& d) { d.SetValue("project2", "path", "b"); }},
        {"a new section at the end", [](IniDocument& d) { d.SetValue("project3", "project_name", "C"); }},
        {"a key added to the last section", [](IniDocument& d) { d.SetValue("Project3", "path", "c"); }},
        {"a name with a bracket", [](IniDocument& d) { d.SetValue("a]b", "k", "2"); }},
        {"a name with blanks", [](IniDocument& d) { d.SetValue(" x ", "k", "3"); }},
        {"an empty name", [](IniDocument& d) { d.SetValue("", "", "4"); }},
        {"an erased section", [](IniDocument& d) { d.EraseSection("conf"); }},
        {"a section again after its erasure", [](IniDocument& d) { d.SetValue("conf", "col", "5"); }},
        {"a key after the section came back", [](IniDocument& d) { d.SetValue("conf", "k", "6"); }},
    };
    IniDocument document(SplitLines(start));
    // The unedited document must already agree before any edit is checked.
    ExpectAnswersAsParsedAfresh(document);
    // Edits build on each other, each checked after it is applied, so every later edit meets the
    // index the earlier ones left.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        e.edit(document);
        ExpectAnswersAsParsedAfresh(document);
    }
}
