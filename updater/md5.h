#pragma once

#include "platform/memory_stream.h"

#include <QString>

#include <array>
#include <cstdint>

// The MD5 message digest (RFC 1321) of a whole stream, and its text form.
// The update check calls Md5OfStream and Md5DigestToHex; the context routines
// and the block transform serve Md5OfStream.

using Md5Digest = std::array<std::uint8_t, 16>;

// The running state of one digest computation, owned by its caller.
struct Md5Context {
    std::uint32_t state[4];    // the chaining value A, B, C, D
    std::uint32_t count[2];    // message bits taken in, modulo 2^64, low word first
    std::uint8_t buffer[64];   // bytes of the block that is not complete yet
};

// 0x80 followed by 63 zero bytes: the padding of the standard.
extern const std::uint8_t Md5Padding[64];

// The digest of the stream's whole content, from its first byte to its end.
// The stream is read in blocks of at most 4096 bytes; its position afterwards
// is the one it had before, also when a seek or a read raises (the digest is
// then not written). Sizes are carried in 64 bits.
void Md5OfStream(TStream& stream, Md5Digest& digest);
// 32 upper-case hexadecimal digits, two per digest byte, high nibble first.
void Md5DigestToHex(const Md5Digest& digest, QString& text);

// Clears the context, then sets the standard's initial state.
void Md5ContextInit(Md5Context& context);
// Takes length bytes of data into the computation; complete blocks of data
// are transformed where they lie.
void Md5ContextUpdate(Md5Context& context, const std::uint8_t* data, std::uint32_t length);
// Pads, writes the digest and clears the context; the context needs
// Md5ContextInit again before another digest.
void Md5ContextFinal(Md5Digest& digest, Md5Context& context);
// Adds one 64-byte block into the four state words.
void Md5TransformBlock(std::uint32_t state[4], const std::uint8_t block[64]);
