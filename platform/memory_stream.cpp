#include "platform/memory_stream.h"

#include "platform/file_system.h"

#include <algorithm>
#include <cstring>

void TMemoryStream::Seek(std::int64_t offset) { position_ = std::max<std::int64_t>(offset, 0); }

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    const std::int64_t delivered = std::clamp<std::int64_t>(Size() - position_, 0, std::max<std::int64_t>(count, 0));
    if (delivered > 0)
        std::memcpy(buffer, data_.constData() + position_, size_t(delivered));
    position_ += delivered;
    return delivered;
}

void TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0)
        return;
    // A position beyond the end leaves zero bytes in the gap, as a seek past
    // the end of a memory stream does.
    if (position_ + count > Size())
        data_.resize(qsizetype(position_ + count), '\0');
    std::memcpy(data_.data() + position_, buffer, size_t(count));
    position_ += count;
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::SaveToFile(const QString& path) const { WriteFileAtomically(path, data_); }
