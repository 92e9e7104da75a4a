#pragma once

namespace vremix {

// Qt's own texts (standard buttons, the font, colour, file and print dialogs)
// in Russian whatever the session's locale, as the programs speak Russian.
// Installs once per application object; returns whether Qt's Russian
// catalogue was found and loaded.
bool installQtRussian();

} // namespace vremix
