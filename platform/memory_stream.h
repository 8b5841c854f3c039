#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A seekable stream of bytes: what a digest or a download needs of one.
class TStream {
public:
    virtual ~TStream() = default;
    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Position() const = 0;
    // Moves to an absolute offset counted from the beginning.
    virtual void Seek(std::int64_t offset) = 0;
    // Reads at most count bytes at the position and moves past them; returns
    // the number delivered, 0 at the end.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
};

// A stream held in memory. Writes go to the position and grow the stream.
class TMemoryStream : public TStream {
public:
    std::int64_t Size() const override { return data_.size(); }
    std::int64_t Position() const override { return position_; }
    void Seek(std::int64_t offset) override;
    std::int64_t Read(void* buffer, std::int64_t count) override;
    void Write(const void* buffer, std::int64_t count);

    // Empties the stream; the position is 0.
    void Clear();
    // Writes the whole content, from the first byte, as one file through
    // WriteFileAtomically (a failed save leaves no half file); raises
    // FileCreateError naming the path.
    void SaveToFile(const QString& path) const;
    const QByteArray& Bytes() const { return data_; }

private:
    QByteArray data_;
    std::int64_t position_ = 0;
};
