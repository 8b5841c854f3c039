/*
 * Computes MD5 digests. Md5ContextInit sets the chaining state. Md5ContextUpdate gathers bytes
 * into a 64-byte buffer, passes every full block to Md5TransformBlock, and keeps a 64-bit bit
 * count in two 32-bit words. Md5ContextFinal pads, appends the count, writes the digest and wipes
 * the context, so a context must be initialised again before reuse. Md5OfStream drives this over a
 * TStream in 4096-byte reads from offset 0 and puts the stream position back. Md5DigestToHex
 * renders the result as upper-case hex.
 */
#include "updater/md5.h"

#include <cstring>
#include <string.h>  // explicit_bzero

// Only the first byte is 0x80; aggregate initialisation zeroes the other 63. Final takes between 1
// and 64 bytes of it.
const std::uint8_t Md5Padding[64] = {0x80};

namespace {
using u32 = std::uint32_t;

// The auxiliary functions of the four rounds.
inline u32 F(u32 x, u32 y, u32 z) { return (x & y) | (~x & z); }
inline u32 G(u32 x, u32 y, u32 z) { return (x & z) | (y & ~z); }
inline u32 H(u32 x, u32 y, u32 z) { return x ^ y ^ z; }
inline u32 I(u32 x, u32 y, u32 z) { return y ^ (x | ~z); }

// Every caller passes a shift from 4 to 23, so neither shift here reaches 32.
inline u32 RotateLeft(u32 x, int n) { return (x << n) | (x >> (32 - n)); }

// One step of each round: a := b + ((a + f(b, c, d) + x + t) <<< s).
inline void FF(u32& a, u32 b, u32 c, u32 d, u32 x, int s, u32 t) { a = b + RotateLeft(a + F(b, c, d) + x + t, s); }
inline void GG(u32& a, u32 b, u32 c, u32 d, u32 x, int s, u32 t) { a = b + RotateLeft(a + G(b, c, d) + x + t, s); }
inline void HH(u32& a, u32 b, u32 c, u32 d, u32 x, int s, u32 t) { a = b + RotateLeft(a + H(b, c, d) + x + t, s); }
inline void II(u32& a, u32 b, u32 c, u32 d, u32 x, int s, u32 t) { a = b + RotateLeft(a + I(b, c, d) + x + t, s); }

// Words are stored low-order byte first, whatever the machine's order.
inline u32 DecodeWord(const std::uint8_t* p) {
    // Bytes 01 02 03 04 decode to 0x04030201.
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}
inline void EncodeWord(u32 word, std::uint8_t* p) {
    p[0] = std::uint8_t(word);
    p[1] = std::uint8_t(word >> 8);
    p[2] = std::uint8_t(word >> 16);
    p[3] = std::uint8_t(word >> 24);
}

// The size of each Read request and of the stack buffer in Md5OfStream.
constexpr int kReadBlock = 4096;
}  // namespace

// Folds one 64-byte block into the four state words. The argument order rotates a, d, c, b from
// step to step, so each register is updated once in every four steps.
void Md5TransformBlock(u32 state[4], const std::uint8_t block[64]) {
    u32 a = state[0], b = state[1], c = state[2], d = state[3];
    u32 x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = DecodeWord(block + 4 * i);

    // Round 1
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    // Round 1 takes the message words in order 0 to 15.
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    // Round 2
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    // Round 2 takes the words starting at 1 and stepping by 5 mod 16: 1, 6, 11, 0, and so on.
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Round 3
    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    // Round 3 starts at word 5 and steps by 3 mod 16.
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Round 4
    II(a, b, c, d, x[0], 6, 0xf4292244);
    // Round 4 starts at word 0 and steps by 7 mod 16.
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);

    // The working registers are added to the prior state, wrapping mod 2^32.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // The decoded message words are cleared so no copy of the data lingers
    // on the stack; explicit_bzero is not optimised away as a dead store.
    explicit_bzero(x, sizeof x);
}

// The count and buffer start at zero. Only the state words get fixed starting values.
void Md5ContextInit(Md5Context& context) {
    std::memset(&context, 0, sizeof context);
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

// count holds the total bits, low word first, and index is the number of bytes already buffered
// mod 64. For example, 70 bytes earlier gives a count of 560 and an index of 6. The shift by 3
// drops the length's top three bits, which are added back to count[1] through length >> 29.
void Md5ContextUpdate(Md5Context& context, const std::uint8_t* data, u32 length) {
    u32 index = (context.count[0] >> 3) & 0x3F;
    const u32 bits = length << 3;
    context.count[0] += bits;
    if (context.count[0] < bits)
        ++context.count[1];
    context.count[1] += length >> 29;

    // part is the number of bytes needed to fill the buffer. With index 6 and length 100: 58 bytes
    // complete the buffered block, no whole block remains, and the last 42 bytes are buffered from
    // 0.
    const u32 part = 64 - index;
    u32 i = 0;
    if (length >= part) {
        std::memcpy(context.buffer + index, data, part);
        Md5TransformBlock(context.state, context.buffer);
        // Whole blocks are transformed straight from the caller's data without copying.
        for (i = part; i + 63 < length; i += 64)
            Md5TransformBlock(context.state, data + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(context.buffer + index, data + i, length - i);
}

// The bit count is encoded before padding because the padding updates change it. Padding brings
// the buffered bytes to 56 mod 64 so the 8 count bytes end a block. Index 55 takes 1 padding byte;
// index 56 takes 64, which spills into a second block.
void Md5ContextFinal(Md5Digest& digest, Md5Context& context) {
    std::uint8_t bits[8];
    EncodeWord(context.count[0], bits);
    EncodeWord(context.count[1], bits + 4);

    const u32 index = (context.count[0] >> 3) & 0x3F;
    const u32 padding = index < 56 ? 56 - index : 120 - index;
    Md5ContextUpdate(context, Md5Padding, padding);
    Md5ContextUpdate(context, bits, 8);

    for (int i = 0; i < 4; ++i)
        EncodeWord(context.state[i], digest.data() + 4 * i);
    // After this the context is all zero and cannot continue a digest.
    explicit_bzero(&context, sizeof context);
}

// The size and position are taken before reading. The digest covers the stream from offset 0
// whatever the position. Reading stops at an empty read or once the bytes delivered equal the
// size, so each request asks for a full block even after a short read.
void Md5OfStream(TStream& stream, Md5Digest& digest) {
    Md5Context context;
    Md5ContextInit(context);
    const std::int64_t size = stream.Size();
    const std::int64_t remembered = stream.Position();

    std::uint8_t buffer[kReadBlock];
    // On any exception the position is put back and the exception rethrown. Final never runs, so
    // the digest is left untouched.
    try {
        stream.Seek(0);
        std::int64_t total = 0;
        for (;;) {
            const std::int64_t delivered = stream.Read(buffer, kReadBlock);
            total += delivered;
            Md5ContextUpdate(context, buffer, u32(delivered));
            if (delivered == 0 || total == size)
                break;
        }
    } catch (...) {
        stream.Seek(remembered);
        throw;
    }
    stream.Seek(remembered);
    Md5ContextFinal(digest, context);
}

// The text is cleared first and becomes 32 upper-case characters, high nibble first; 0x0A gives
// "0A".
void Md5DigestToHex(const Md5Digest& digest, QString& text) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    text.clear();
    text.reserve(32);
    for (std::uint8_t byte : digest) {
        text.append(QChar(kDigits[byte >> 4]));
        text.append(QChar(kDigits[byte & 0x0F]));
    }
}
