/*
 * Walks a GIF's blocks with a byte cursor to collect each image's stored delay. StoredGifDelays
 * checks the header, skips the screen descriptor and its colour table, then reads blocks in order:
 * a graphic control extension sets a pending delay, and the next image descriptor records it and
 * resets it to 0. Skips may run past the end; the next Has check then stops the walk.
 */
#include "platform/gif_delays.h"

namespace {

constexpr unsigned char kExtension = 0x21;
constexpr unsigned char kImage = 0x2C;
constexpr unsigned char kGraphicControl = 0xF9;

class Cursor {
public:
    explicit Cursor(const QByteArray& data) : data_(data) {}
    bool Has(qsizetype count) const { return pos_ + count <= data_.size(); }
    int At(qsizetype offset) const { return static_cast<unsigned char>(data_[pos_ + offset]); }
    void Skip(qsizetype count) { pos_ += count; }
    // Skips a colour table announced by a flags byte.
    void SkipColourTable(int flags) {
        // A set top bit announces a table of 2 << (flags & 7) three-byte entries: flags 0x87 skips
        // 3 * 256 = 768 bytes.
        if (flags & 0x80)
            pos_ += 3 * (2 << (flags & 7));
    }
    // Skips data sub-blocks up to and including the terminating empty one.
    bool SkipSubBlocks() {
        while (Has(1)) {
            const int size = At(0);
            pos_ += 1 + size;
            if (size == 0)
                return true;
        }
        return false;
    }

private:
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

}  // namespace

std::vector<int> StoredGifDelays(const QByteArray& gif) {
    std::vector<int> delays;
    Cursor cursor(gif);
    if (!cursor.Has(13) || !gif.startsWith("GIF"))
        return delays;
    // Byte 10 of the 13-byte screen descriptor holds its colour table flags.
    const int screenFlags = cursor.At(10);
    cursor.Skip(13);
    cursor.SkipColourTable(screenFlags);
    int pending = 0;
    while (cursor.Has(1)) {
        const int introducer = cursor.At(0);
        if (introducer == kExtension && cursor.Has(2)) {
            const int label = cursor.At(1);
            cursor.Skip(2);
            // At(0) is the block size, which must be at least 4; the delay is the low-first pair
            // after the size and flags bytes.
            if (label == kGraphicControl && cursor.Has(5) && cursor.At(0) >= 4)
                pending = cursor.At(2) | (cursor.At(3) << 8);
            if (!cursor.SkipSubBlocks())
                break;
        } else if (introducer == kImage && cursor.Has(11)) {
            // The descriptor is the introducer plus nine bytes, flags last; Has(11) also covers
            // the code size byte.
            const int imageFlags = cursor.At(9);
            cursor.Skip(10);
            cursor.SkipColourTable(imageFlags);
            cursor.Skip(1);  // LZW minimum code size
            delays.push_back(pending);
            pending = 0;
            if (!cursor.SkipSubBlocks())
                break;
        } else {
            break;  // trailer, or data this scan does not understand
        }
    }
    return delays;
}
