/*
 * Loads Qt's own Russian catalogue from Qt's translations folder and installs it on the running
 * application. The outcome is stored in a dynamic property of the application object, so later
 * calls return it without loading again.
 */
#include "common/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vremix {

bool installQtRussian()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Once per application object.
    if (app->property("vremixQtRussian").isValid())
        return app->property("vremixQtRussian").toBool();
    auto *translator = new QTranslator(app);
    // "qt_ru" pulls in the catalogues of the modules Qt ships (qtbase_ru, ...).
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        // A failed load is remembered as well, so a missing catalogue is looked for only once per
        // application object.
        app->setProperty("vremixQtRussian", false);
        return false;
    }
    QCoreApplication::installTranslator(translator);
    app->setProperty("vremixQtRussian", true);
    return true;
}

} // namespace vremix
