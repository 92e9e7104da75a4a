#pragma once

#include <QString>

namespace vremix::razezez {

// Where a note stands, how large it is and which skin it wears: its section of
// " razezez.ini". Top and left are the window's outer position, width and
// height the size of its inside, as Qt's pos() and size() give them, so a
// saved note comes back exactly where it was.
struct NotePlacement
{
    int top = 100;
    int left = 50;
    int width = 320;
    int height = 250;
    QString skin = QStringLiteral("MacOS (internal)");

    // The file is outside input: a size of a million pixels would ask for a
    // window buffer of terabytes, and X11 coordinates are 16-bit. Positions
    // are kept within that range and sizes between the smallest usable note
    // and a side larger than any screen; everything else stays as it is.
    static constexpr int kMinSide = 40;
    static constexpr int kMaxSide = 8192;
    static constexpr int kMinCoordinate = -32768;
    static constexpr int kMaxCoordinate = 32767;
    NotePlacement bounded() const;

    friend bool operator==(const NotePlacement &, const NotePlacement &) = default;
};

} // namespace vremix::razezez
