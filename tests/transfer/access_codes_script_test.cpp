#include "common/access_codes.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace veld;

// The login script's own crypt, crypt2 and decrypt, run by Node.js, against
// the encoders of the exports: every character of both tables, and some that
// are in neither.
TEST(AccessCodesScript, TheSitesScriptCodesAsTheExportsDo)
{
    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        node = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    ASSERT_FALSE(node.isEmpty()) << "Node.js is installed by scripts/setup-deps";

    QString probe = kAccessCodeChars + kAccessPasswordChars + kAccessCodeChars.toLower();
    probe += QStringLiteral(" _§Łé\"'\\");
    const QString script = QStringLiteral(R"(
const fs = require('fs'), vm = require('vm');
const ctx = {};
vm.createContext(ctx);
vm.runInContext(fs.readFileSync(process.argv[1], 'latin1'), ctx);
const probe = JSON.parse(process.argv[2]);
const out = [];
for (const c of probe) out.push({c, crypt: ctx.crypt(c), crypt2: ctx.crypt2(c)});
out.push({decoded: ctx.decrypt(process.argv[3])});
process.stdout.write(JSON.stringify(out));
)");
    QString allCoded;
    for (const QChar c : kAccessCodeChars)
        allCoded += Encode_Access_Text(QString(c));

    QProcess run;
    run.start(node, {QStringLiteral("-e"), script,
                     QStringLiteral(VELD_SOURCE_DIR "/data/Vantomar/Vantomar_System/media/JavaScript/Access.js"),
                     QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(
                                           [&] { QStringList l; for (QChar c : probe) l << QString(c); return l; }()))
                                           .toJson(QJsonDocument::Compact)),
                     allCoded});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QJsonArray out = QJsonDocument::fromJson(run.readAllStandardOutput()).array();
    ASSERT_EQ(out.size(), probe.size() + 1);
    for (int i = 0; i < probe.size(); ++i) {
        const QJsonObject row = out.at(i).toObject();
        const QString c = row.value(QStringLiteral("c")).toString();
        // A typed user id is coded upper-cased, as the exports code user ids.
        EXPECT_EQ(row.value(QStringLiteral("crypt")).toString(), Encode_Access_Text(c.toUpper())) << c.toStdString();
        EXPECT_EQ(row.value(QStringLiteral("crypt2")).toString(), Encode_Access_Password(c)) << c.toStdString();
    }
    // Page names come back exactly, letter case included.
    EXPECT_EQ(out.last().toObject().value(QStringLiteral("decoded")).toString(), kAccessCodeChars);
}
