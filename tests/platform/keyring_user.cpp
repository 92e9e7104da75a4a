// One run of a program that keeps a mail password, for the keyring tests:
//   keyring_user FOLDER seal PASSWORD   seals it into FOLDER/ivan mail.ini
//   keyring_user FOLDER open            opens what is there, then saves as a
//                                       close does
// The key file lives in FOLDER/config. Prints "saved", "password=..." and
// "problem=..." lines.
#include "clock/net/logic/MailSettings.h"
#include "common/CredentialCodec.h"
#include "common/CredentialFiles.h"
#include "common/IniFile.h"
#include "common/platform/linux/keys/UserKeyProtection.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace vremix;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray action = argv[2];
    UserKeyProtection protection(folder + QStringLiteral("/config/Vremix/protection.key"));
    const CredentialCodec codec(&protection);
    const QString mail = folder + QStringLiteral("/ivan mail.ini");
    const QString settings = folder + QStringLiteral("/ivan Vremix.ini");
    QStringList problems;
    net::MailSettings s = net::loadMailSettings(IniFile(mail), codec, &problems, false);
    const auto print = [](const QString &line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    const auto save = [&] {
        const QString problem = net::writeCredentialFile(
            mail, credentialfiles::kMail, settings, [&](IniFile &ini, net::CredentialTally &tally) {
                return net::storeMailSettings(s, codec, ini, tally);
            });
        print(problem.isEmpty() ? QStringLiteral("saved") : QStringLiteral("problem=") + problem);
    };
    const bool seal = action == "seal" && argc > 3;
    protection.prepareKey(seal ? DataProtection::KeyNeed::Seal : DataProtection::KeyNeed::Open,
                          &app, [&] {
                              if (seal) {
                                  s.accounts[0].password = QString::fromLocal8Bit(argv[3]);
                              } else {
                                  net::openSealedPasswords(s, codec, &problems);
                                  print(QStringLiteral("password=") + s.accounts[0].password);
                              }
                              for (const QString &p : std::as_const(problems))
                                  print(QStringLiteral("problem=") + p);
                              save();
                              app.quit();
                          });
    // A keyring that never answers must not hold a test for ever.
    QTimer::singleShot(20000, &app, [&] {
        print(QStringLiteral("problem=no answer"));
        app.exit(3);
    });
    return app.exec();
}
