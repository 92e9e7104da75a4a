/*
 * Builds the clock's menu tree once, as MenuEntry values made by three helpers for plain,
 * checkable and submenu items, and hands out the same static tree on every call. Repeated groups
 * (sticky notes, scroll lines, drives, places, quick reminders, about lines) come from loops whose
 * ids are a fixed stem plus a number starting at 1. Other code binds them by that exact spelling,
 * as Placement does with "remember%1" and "goto%1". Every id must be unique across the whole tree,
 * because MenuBinder stops the program on a repeat.
 */
#include "clock/core/logic/MenuModel.h"

namespace vremix::clock {
namespace {

// Ids and shortcuts are Latin-1 C strings, while captions arrive as QString to carry Cyrillic
// text. An empty shortcut means the item has none.
MenuEntry item(const char *id, const QString &caption, const char *shortcut = "")
{
    MenuEntry e;
    e.id = QString::fromLatin1(id);
    e.caption = caption;
    e.shortcut = QString::fromLatin1(shortcut);
    return e;
}

// A checkable item that starts unchecked unless told otherwise.
MenuEntry check(const char *id, const QString &caption, bool checked = false)
{
    MenuEntry e = item(id, caption);
    e.checkable = true;
    e.checked = checked;
    return e;
}

// The children list is moved into the entry, and a non-empty list is what makes the entry a
// submenu.
MenuEntry submenu(const char *id, const QString &caption, QList<MenuEntry> children)
{
    MenuEntry e = item(id, caption);
    e.children = std::move(children);
    return e;
}

QString n(int i)
{
    return QString::number(i);
}

QList<MenuEntry> build()
{
    QList<MenuEntry> notes;
    QList<MenuEntry> scroll;
    // Gives the ids note1..note5 and scroll1..scroll5. The temporary std::string lives until the
    // end of the full expression, so its c_str() stays valid inside item().
    for (int i = 1; i <= 5; ++i) {
        notes << check(("note" + std::to_string(i)).c_str(), QStringLiteral("Записка ") + n(i));
        scroll << item(("scroll" + std::to_string(i)).c_str(), QStringLiteral("строка ") + n(i));
    }
    MenuEntry dateCalc = item("dateCalculator", QStringLiteral("Калькулятор дат"), "Ctrl+D");
    // "diary", earlier in this list, already uses Ctrl+D, so this entry only displays the keys.
    dateCalc.displayOnly = true;

    QList<MenuEntry> utilities = {
        item("notes", QStringLiteral("Записи"), "Ctrl+Z"),
        item("diary", QStringLiteral("Ежедневник "), "Ctrl+D"),
        item("calendar", QStringLiteral("Календарь"), "Ctrl+Alt+K"),
        submenu("calculators", QStringLiteral("Калькуляторы"),
                {item("calculator", QStringLiteral("Калькулятор"), "Ctrl+K"), dateCalc,
                 item("netCalculator", QStringLiteral("Сетевой калькулятор"), "Ctrl+N"),
                 item("units", QStringLiteral(" Перевод едениц измерения + ВК"), "Ctrl+E")}),
        submenu("stickyNotes", QStringLiteral("Записки"), notes),
        item("events", QStringLiteral("События, даты"), "Ctrl+Alt+D"),
        submenu("numberWords", QStringLiteral("Цифры прописью"),
                {item("integerWords", QStringLiteral("Целое число прописью (буфер)"), "Ctrl+Alt+C"),
                 item("sumRub", QStringLiteral("Сумма прописью ... руб. ... коп. (буфер)"),
                      "Ctrl+Alt+R"),
                 item("sumUah", QStringLiteral("Сумма прописью ... грн. ... коп. (буфер)"),
                      "Ctrl+Alt+G")}),
        item("cleanup", QStringLiteral("Чистка")),
        item("bigCleanup", QStringLiteral("Большая чистка")),
        item("cleanupSettings", QStringLiteral("Настройка чистки")),
        item("dateTime", QStringLiteral("Настройка даты и времени")),
        submenu("syncTime", QStringLiteral("Синхронизировать время"),
                {item("sync", QStringLiteral("Синхронизировать"), "Ctrl+Alt+T"),
                 item("syncChoose", QStringLiteral("... с выбором сервера"))}),
        submenu("wallpaper", QStringLiteral("Обои"),
                {check("wallpaperAuto", QStringLiteral("Автосмена")),
                 item("wallpaperNow", QStringLiteral("Сменить сейчас"), "Ctrl+W")}),
        item("biorhythms", QStringLiteral("Биоритмы"), "Ctrl+B"),
        item("misc", QStringLiteral("Разное"), "Ctrl+R"),
        item("countdown", QStringLiteral("Countdown"), "Ctrl+C"),
        item("timer", QStringLiteral("Таймер, секундомер"), "Ctrl+T"),
        item("passwords", QStringLiteral("Генератор паролей"), "Ctrl+P"),
        submenu("scrollLine", QStringLiteral("Бегущая строка"), scroll),
        item("pingNow", QStringLiteral("Пингануть сейчас")),
        item("saverShellPath", QStringLiteral("Хранитель, оболочка, путь")),
        item("game", QStringLiteral("Game"), "Ctrl+G"),
        item("coin", QStringLiteral("Бросить монетку"), "Ctrl+Alt+M"),
        check("keyboardIndicator", QStringLiteral("Индикатор клавиатуры")),
        item("utilitiesHelp", QStringLiteral("Help")),
    };

    // Gives the ids cd1..cd5, each with cdNOpen and cdNClose children. The drives start hidden, so
    // MenuBinder marks them not visible and they do not count toward the CD-ROM submenu being
    // enabled.
    QList<MenuEntry> cd;
    for (int i = 1; i <= 5; ++i) {
        const std::string id = "cd" + std::to_string(i);
        MenuEntry drive = submenu(id.c_str(), QStringLiteral("cd") + n(i),
                                  {item((id + "Open").c_str(), QStringLiteral("Открыть")),
                                   item((id + "Close").c_str(), QStringLiteral("Закрыть"))});
        drive.hidden = true;
        cd << drive;
    }
    // This item is never hidden, so CD-ROM always has one shown item.
    cd << check("checkDiscs", QStringLiteral("Не забываем диски"));

    QList<MenuEntry> place;
    // The ids interleave as remember1, goto1, remember2, goto2 and so on. The goto captions start
    // as bare numbers, and Placement::updateRememberedCaptions replaces them with stored
    // coordinates.
    for (int i = 1; i <= 3; ++i) {
        place << item(("remember" + std::to_string(i)).c_str(),
                      QStringLiteral("Запомнить-") + n(i));
        place << item(("goto" + std::to_string(i)).c_str(), n(i));
    }
    // "autoPosition" starts checked here. Placement::start later sets it to the stored value.
    place << item("toAutoPosition", QStringLiteral("На автопозицию"))
          << check("autoPosition", QStringLiteral("Автопозиция"), true)
          << item("autoOffset", QStringLiteral("Смещение автопозиции"));

    QList<MenuEntry> quick;
    // quick1..quick3 share one placeholder caption, so only their ids tell them apart.
    for (int i = 1; i <= 3; ++i)
        quick << item(("quick" + std::to_string(i)).c_str(),
                      QStringLiteral("Напомнить через  ... минут о ..."));

    MenuEntry settings = item("settings", QStringLiteral("Настройки"), "Ctrl+Alt+N");
    // The only entry in the tree marked isDefault.
    settings.isDefault = true;

    QList<MenuEntry> about;
    for (int i = 1; i <= 3; ++i) {
        // about1..about3 have empty captions and are informational, so finishBinding keeps them
        // enabled without a command, and the "about" submenu stays enabled.
        about << item(("about" + std::to_string(i)).c_str(), QString());
        about.last().informational = true;
    }

    // The top-level items, in the order the menu shows them.
    return {
        submenu("utilities", QStringLiteral("Утилиты "), utilities),
        submenu("cdrom", QStringLiteral("CD-ROM"), cd),
        submenu("computer", QStringLiteral("Компьютер"),
                {item("shutdown", QStringLiteral("Выключить"), "Ctrl+Shift+F12"),
                 item("forceShutdown", QStringLiteral("Принудительно выключить"), "Ctrl+Shift+F9"),
                 item("reboot", QStringLiteral("Перезагрузить"), "Ctrl+Shift+F11"),
                 item("logoff", QStringLiteral("Завершить сеанс")),
                 item("journalView", QStringLiteral("Просмот журнала"))}),
        submenu("place", QStringLiteral("Место"), place),
        submenu("informer", QStringLiteral("Информер"),
                {item("informerView", QStringLiteral("Просмотр"), "Ctrl+I"),
                 item("informerSettings", QStringLiteral("Настройка"))}),
        submenu("mail", QStringLiteral("E-Mail"),
                {item("mailCheck", QStringLiteral("Проверить"), "Ctrl+Alt+E"),
                 item("mailSettings", QStringLiteral("Настроить"))}),
        item("sms", QStringLiteral("SMS"), "Ctrl+S"),
        submenu("quickReminders", QStringLiteral("Быстрые напоминания"), quick),
        item("screenSaver", QStringLiteral("Screen Saver"), "Ctrl+Alt+S"),
        item("hide", QStringLiteral("Скрыть "), "Ctrl+H"),
        submenu("appearance", QStringLiteral("Внешний вид"),
                {submenu("font", QStringLiteral("Шрифт"),
                         {item("chooseFont", QStringLiteral("Выбрать шрифт")),
                          check("colorAsTheme", QStringLiteral("Цвет как в теме"), true),
                          item("fontColor", QStringLiteral("Цвет шрифта"))}),
                 item("skin", QStringLiteral("Skin")),
                 submenu("transparency", QStringLiteral("Прозрачность "),
                         {check("transparencyOn", QStringLiteral("Включить")),
                          item("transparencySetup", QStringLiteral("Настроить"))}),
                 submenu("themes", QStringLiteral("Темы"),
                         {check("menuSkinOff", QStringLiteral("Выключить скин меню")),
                          check("themesOff", QStringLiteral("Выключить темы")),
                          item("backgroundColor", QStringLiteral("Цвет подложки"))}),
                 check("drag", QStringLiteral("Двигать")),
                 check("infoWindow", QStringLiteral("Инф. окно")),
                 check("stayOnTop", QStringLiteral("Поверх всего"), true),
                 item("appearanceHelp", QStringLiteral("Help"))}),
        settings,
        item("saveSettings", QStringLiteral("Сохранить настройки")),
        check("autostart", QStringLiteral("Автозагрузка")),
        item("exit", QStringLiteral("Выход")),
        submenu("about", QStringLiteral("О программе"), about),
        item("help", QStringLiteral("Help")),
    };
}

} // namespace

const QList<MenuEntry> &clockMenu()
{
    // A function-local static, built once in a thread-safe way on first call. Every later call
    // returns a reference to the same list.
    static const QList<MenuEntry> tree = build();
    return tree;
}

} // namespace vremix::clock
