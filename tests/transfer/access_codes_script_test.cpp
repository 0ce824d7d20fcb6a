#include "common/access_codes.h"
#include "platform/files/win_files.h"
#include "transfer/export_conversion.h"
#include "transfer/staging_copy.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace veld;

namespace {

const QString kSiteScript = QStringLiteral(VELD_SOURCE_DIR "/data/Vantomar/Vantomar_System/media/JavaScript/Access.js");

// Runs a login script in Node.js: what its crypt and crypt2 make of each
// value, and what its decrypt makes of the coded text.
struct ScriptCodes {
    QStringList crypt, crypt2;
    QString decrypted;
};

ScriptCodes runScript(const QString &scriptFile, const QStringList &values, const QString &coded)
{
    QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        node = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    EXPECT_FALSE(node.isEmpty()) << "Node.js is installed by scripts/setup-deps";
    const QString script = QStringLiteral(R"(
const fs = require('fs'), vm = require('vm');
const ctx = {};
vm.createContext(ctx);
vm.runInContext(fs.readFileSync(process.argv[1], 'latin1'), ctx);
const values = JSON.parse(process.argv[2]);
process.stdout.write(JSON.stringify({crypt: values.map(v => ctx.crypt(v)), crypt2: values.map(v => ctx.crypt2(v)),
                                     decrypted: ctx.decrypt(process.argv[3])}));
)");
    QProcess run;
    run.start(node, {QStringLiteral("-e"), script, scriptFile,
                     QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact)),
                     coded});
    EXPECT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QJsonObject out = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    ScriptCodes codes;
    for (const QJsonValue v : out.value(QStringLiteral("crypt")).toArray())
        codes.crypt << v.toString();
    for (const QJsonValue v : out.value(QStringLiteral("crypt2")).toArray())
        codes.crypt2 << v.toString();
    codes.decrypted = out.value(QStringLiteral("decrypted")).toString();
    return codes;
}

// Every character of both tables, some that are in neither, and whole values
// that differ only in such characters.
QStringList probes()
{
    QStringList values;
    for (const QChar c : Access_Code_Table.chars + Access_Password_Table.chars + Access_Code_Table.chars.toLower()
             + QStringLiteral(" _§Łé\"'\\"))
        values << QString(c);
    values << QStringLiteral("Łukasz") << QStringLiteral("ukasz") << QStringLiteral("anna@club.org")
           << QStringLiteral("annaclub.org") << QStringLiteral("Straße_1") << QStringLiteral("STRASSE1");
    return values;
}

void expectCodedAsTheExportsDo(const QString &scriptFile)
{
    const QStringList values = probes();
    const QString name = Access_Code_Table.chars + QStringLiteral("_Łé");
    const ScriptCodes codes = runScript(scriptFile, values, encodeAccessLink(name));
    ASSERT_EQ(codes.crypt.size(), values.size());
    ASSERT_EQ(codes.crypt2.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        // A typed user id and password are coded as the exports code the records.
        EXPECT_EQ(codes.crypt[i], encodeAccessUser(values[i])) << values[i].toStdString();
        EXPECT_EQ(codes.crypt2[i], encodeAccessPw(values[i])) << values[i].toStdString();
    }
    // Page names come back exactly, letter case included.
    EXPECT_EQ(codes.decrypted, name);
}

} // namespace

TEST(AccessCodesScript, TheSitesScriptCodesAsTheExportsDo)
{
    expectCodedAsTheExportsDo(kSiteScript);
}

// A website keeps the copy of the script it got when its first protected page
// was made: its exported copy still codes as the records are coded.
TEST(AccessCodesScript, AnExportedCopyOfAnOlderScriptCodesAsTheRecords)
{
    const QString older = QStringLiteral(
        "var Conta=0;\r\nvar Utente=new Array();\r\nvar Pw=new Array();\r\nvar Link=new Array();\r\n"
        "function crypt(s) { return ''; }\r\nfunction crypt2(s) { return ''; }\r\nfunction decrypt(s) { return ''; }\r\n"
        "// da qui\r\nConta = 1;\r\n\r\nUtente [1] = \"\\u0141ukasz\"\r\nPw [1] = \"secret1\"\r\nLink [1] = \"_0_CLUB.htm\"\r\n"
        "// a qui\r\n");
    QTemporaryDir dir;
    QFile exported(dir.filePath(QStringLiteral("Access.js")));
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    exported.write(files::encodeAnsi(exportAccessScript(older)));
    exported.close();
    expectCodedAsTheExportsDo(exported.fileName());
}
