#pragma once

#include <QString>

#include <functional>

namespace vremix::calc {

// Passwords from the chosen character classes: upper-case A-Y and lower-case
// a-y (letters), "!" to "." (symbols), 0-9 (digits), each class chosen with the
// weights 101 : 100 : 100 : 99. Letters never repeat; symbols do not either
// while letters or digits are on or the password is shorter than 14; digits
// do not while letters or symbols are on or it is shorter than 10. A class
// that cannot find an unused character gives up after 200 draws and keeps the
// last one.
class PasswordGenerator
{
public:
    // Random numbers; by default the operating system's cryptographic source,
    // so two passwords made in the same second differ.
    using Random = std::function<quint32()>;
    explicit PasswordGenerator(Random random = {});

    struct Classes
    {
        bool letters = true;
        bool digits = false;
        bool symbols = false;
        bool any() const { return letters || digits || symbols; }
    };
    // Empty when no class is chosen: no character could be drawn.
    QString generate(int length, Classes classes);

private:
    QChar draw(int classIndex);

    Random m_random;
};

} // namespace vremix::calc
