/*
 * Builds a password one character at a time. Each round draws a number below 400 to pick a class
 * by weight, and starts the round over when that class is switched off. It then draws a character
 * of the class through the injected random source, redrawing up to kRedraws times while the
 * character already occurs and has to stay unique.
 */
#include "clock/calc/logic/PasswordGenerator.h"

#include <QRandomGenerator>

namespace vremix::calc {
namespace {

constexpr int kRedraws = 200;

enum Class
{
    Upper,
    Symbol,
    Lower,
    Digit
};

} // namespace

PasswordGenerator::PasswordGenerator(Random random) : m_random(std::move(random))
{
    // An empty function falls back to the system source, so draw() never calls an empty
    // std::function.
    if (!m_random)
        m_random = [] { return QRandomGenerator::system()->generate(); };
}

QChar PasswordGenerator::draw(int classIndex)
{
    switch (classIndex) {
    case Upper:
        return QChar(u'A' + m_random() % 25);
    case Symbol:
        return QChar(33 + m_random() % 14);
    case Lower:
        return QChar(u'a' + m_random() % 25);
    default:
        return QChar(u'0' + m_random() % 10);
    }
}

QString PasswordGenerator::generate(int length, Classes c)
{
    QString password;
    if (!c.any() || length <= 0)
        return password;
    password.reserve(length);
    while (password.size() < length) {
        // The ranges 0..100, 101..200, 201..300 and 301..399 give the 101 : 100 : 100 : 99
        // weights; a value that lands in a switched-off class just loops again.
        const quint32 r = m_random() % 400;
        int cls = -1;
        bool unique = false;
        if (c.letters && r <= 100) {
            cls = Upper;
            unique = true;
        } else if (c.symbols && r >= 101 && r <= 200) {
            cls = Symbol;
            unique = c.letters || c.digits || length < 14;
        } else if (c.letters && r >= 201 && r <= 300) {
            cls = Lower;
            unique = true;
        } else if (c.digits && r >= 301) {
            cls = Digit;
            unique = c.letters || c.symbols || length < 10;
        }
        if (cls < 0)
            continue;
        QChar ch = draw(cls);
        for (int tries = 1; unique && password.contains(ch) && tries <= kRedraws; ++tries)
            ch = draw(cls);
        password.append(ch);
    }
    return password;
}

} // namespace vremix::calc
