#pragma once

#include <QByteArray>
#include <vector>

// The delay stored for each image of a GIF file, in hundredths of a second,
// in file order; 0 for an image without a graphic control block. Qt's reader
// reports a stored 1 like a stored 0 (as 100 ms), so the stored values are
// read from the file's blocks themselves. Stops quietly at the end of data
// or at anything it does not understand.
std::vector<int> StoredGifDelays(const QByteArray& gif);
