#pragma once

// Reads typed values off a fuzzer's byte string; past the end every read is 0,
// so any input, however short, is a complete script.

#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzInput
{
public:
    FuzzInput (const uint8_t* bytes, size_t size) : data (bytes), remaining (size) {}

    bool empty() const { return remaining == 0; }

    uint8_t byte()
    {
        if (remaining == 0)
            return 0;
        --remaining;
        return *data++;
    }

    uint16_t u16() { return static_cast<uint16_t> (byte() | (byte() << 8)); }

    uint32_t u32()
    {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t> (u16()) << 16);
    }

    // Any bit pattern: NaNs, infinities and denormals included.
    float anyFloat()
    {
        const auto bits = u32();
        float f;
        std::memcpy (&f, &bits, sizeof f);
        return f;
    }

    float unit() { return static_cast<float> (u16()) / 65535.0f; }

    int range (int lo, int hi) { return lo + static_cast<int> (u32() % static_cast<uint32_t> (hi - lo + 1)); }

    bool flag() { return (byte() & 1) != 0; }

private:
    const uint8_t* data;
    size_t remaining;
};
