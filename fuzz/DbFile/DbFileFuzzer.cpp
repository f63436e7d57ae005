// Database images come out of any DNG file. Opening one from a buffer, then
// every table, every entity, every typed get, a copy straight into a buffer
// and a save must stay within the image and within memory.
#include "CDBFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void ReadEverything(CDBFile& db, unsigned long long imageSize)
{
    QList<QString> tables;
    db.GetTableList(tables);
    for (const QString& table : tables) {
        QList<QString> entities;
        db.GetEntityList(table, entities);
        for (const QString& entity : entities) {
            unsigned long long size = 0;
            if (db.GetEntitySize(table, entity, size) == 0 && size <= imageSize) {
                std::vector<char> copy(static_cast<std::size_t>(size) + 1);
                db.GetEntityBestMatchUnbuffered(table, entity, copy.data(), size);
            }
            bool b = false;
            char c = 0;
            unsigned char uc = 0;
            short s = 0;
            unsigned short us = 0;
            int i = 0;
            unsigned int ui = 0;
            long long ll = 0;
            unsigned long long ull = 0;
            double d = 0;
            QString text;
            QByteArray bytes;
            db.GetEntity(table, entity, b);
            db.GetEntity(table, entity, c);
            db.GetEntity(table, entity, uc);
            db.GetEntity(table, entity, s);
            db.GetEntity(table, entity, us);
            db.GetEntity(table, entity, i);
            db.GetEntity(table, entity, ui);
            db.GetEntity(table, entity, ll);
            db.GetEntity(table, entity, ull);
            db.GetEntity(table, entity, d);
            db.GetEntity(table, entity, text);
            db.GetEntity(table, entity, bytes);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(Quiet);
    QByteArray image(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&image);
    CDBFile db;
    db.Open(&buffer);
    ReadEverything(db, size);
    QByteArray saved;
    if (db.Save(saved) == 0) {
        QBuffer again(&saved);
        CDBFile reopened;
        reopened.Open(&again);
        ReadEverything(reopened, static_cast<unsigned long long>(saved.size()));
    }
    return 0;
}
