#pragma once

#include <QByteArray>
#include <random>

// Seeded damage to valid files: bit flips, cuts and extreme length fields.
class ImgMutation {
public:
    explicit ImgMutation(uint32_t seed) : m_random(seed) {}

    QByteArray Next(const QByteArray& valid) {
        QByteArray bytes = valid;
        if (bytes.isEmpty())
            return bytes;
        switch (Pick(4)) {
        case 0:  // a few flipped bits
            for (int i = 0, n = 1 + Pick(4); i < n; ++i)
                bytes[Pick(int(bytes.size()))] ^= char(1 << Pick(8));
            break;
        case 1:  // cut short
            bytes.truncate(Pick(int(bytes.size())));
            break;
        case 2: {  // a length or size field made extreme
            const int at = Pick(int(bytes.size()));
            static const char extremes[][4] = {{'\xFF', '\xFF', '\xFF', '\xFF'},
                                               {'\x7F', '\xFF', '\xFF', '\xFF'},
                                               {'\0', '\0', '\0', '\0'},
                                               {'\0', '\0', '\x80', '\0'}};
            const char* value = extremes[Pick(4)];
            for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = value[i];
            break;
        }
        default:  // random bytes over a stretch
            for (int i = Pick(int(bytes.size())), n = 0; i < bytes.size() && n < 16; ++i, ++n)
                bytes[i] = char(Pick(256));
            break;
        }
        return bytes;
    }

private:
    int Pick(int n) { return n <= 0 ? 0 : int(m_random() % uint32_t(n)); }
    std::mt19937 m_random;
};
