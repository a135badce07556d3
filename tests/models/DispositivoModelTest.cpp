// The device key: MD5 of the system's release number and the company.
#include "models/DispositivoModel.h"
#include "controllers/DispositivoController.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The major release of the system as os-release states it ("12" on Debian 12).
QString ReleaseFromOsRelease()
{
    // If the file cannot be opened the empty string is returned, which the test below treats as a
    // reason to skip.
    QFile file(QStringLiteral("/etc/os-release"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // MultilineOption lets ^ match at every line start; the optional quote accepts
    // VERSION_ID=22.04 and VERSION_ID="22.04" alike, and only the leading digits are captured,
    // giving "22".
    static const QRegularExpression versionId(QStringLiteral("^VERSION_ID=\"?(\\d+)"),
                                              QRegularExpression::MultilineOption);
    return versionId.match(QString::fromUtf8(file.readAll())).captured(1);
}

} // namespace

TEST(DispositivoModel, KeyIsStableHexAndDependsOnTheCompany)
{
    // Exactly 32 lower-case hex characters, the form toHex gives for an MD5 digest.
    static const QRegularExpression md5Hex(QStringLiteral("^[0-9a-f]{32}$"));
    const QString key7 = TDispositivoModel::GetDispositivoKey(7);
    EXPECT_TRUE(md5Hex.match(key7).hasMatch()) << key7.toStdString();
    EXPECT_EQ(TDispositivoModel::GetDispositivoKey(7), key7);
    EXPECT_EQ(TDispositivoController::GetDispositivoKey(7), key7);
    // Different company numbers, including 0, must each give a different key from company 7.
    for (const int other : {8, 17, 70, 0})
        EXPECT_NE(TDispositivoModel::GetDispositivoKey(other), key7) << other;
}

TEST(DispositivoModel, KeyOnLinuxComesFromTheSystemRelease)
{
#ifndef Q_OS_LINUX
    // GTEST_SKIP returns from the test body, so nothing below runs on other systems.
    GTEST_SKIP() << "the release number is read from os-release on Linux";
#endif
    const QString release = ReleaseFromOsRelease();
    if (release.isEmpty())
        GTEST_SKIP() << "this system's os-release has no VERSION_ID";
    // The release text and the company number are joined before hashing: release "22" and company
    // 7 hash the UTF-8 text "227".
    const QByteArray expected =
        QCryptographicHash::hash((release + QStringLiteral("7")).toUtf8(), QCryptographicHash::Md5).toHex();
    EXPECT_EQ(TDispositivoModel::GetDispositivoKey(7), QString::fromLatin1(expected));
}
