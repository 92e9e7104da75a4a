#pragma once

#include <QLibrary>
#include <QString>

namespace vremix {

// The factory function `symbol` of the module at `path`, or null with the
// loader's reason in `problem`. The module stays loaded until the program
// ends: QLibrary keeps it.
template <class Factory>
Factory moduleFactory(const QString &path, const char *symbol, QString *problem = nullptr)
{
    QLibrary module(path);
    const auto factory = reinterpret_cast<Factory>(module.resolve(symbol));
    if (!factory && problem)
        *problem = module.errorString();
    return factory;
}

} // namespace vremix
