#pragma once

#include <QByteArray>
#include <QString>

// Windows-1251, the Cyrillic code page of files written on the platform the
// stored files come from. Byte 0x98, unassigned there, maps to U+0098 so
// that every byte reads and writes back unchanged.
QString DecodeWindows1251(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray EncodeWindows1251(const QString& text);
// True when every character of the text has a byte in the code page.
bool FitsWindows1251(const QString& text);
