#pragma once
// Another program's connection to a database file, on a raw connection of its own: one in the
// middle of a write, which holds the write lock, and one that only reads, which holds a read
// transaction for as long as it lives.
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace testing_support {

class OutsideConnection {
public:
    OutsideConnection(const QString& file, int flags, const char* begin) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK) << begin;
    }
    ~OutsideConnection() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    OutsideConnection(const OutsideConnection&) = delete;
    OutsideConnection& operator=(const OutsideConnection&) = delete;

private:
    sqlite3* db_ = nullptr;
};

class OutsideWriter : public OutsideConnection {
public:
    explicit OutsideWriter(const QString& file) : OutsideConnection(file, SQLITE_OPEN_READWRITE, "BEGIN IMMEDIATE") {}
};

class OutsideReader : public OutsideConnection {
public:
    explicit OutsideReader(const QString& file)
        : OutsideConnection(file, SQLITE_OPEN_READONLY, "BEGIN; SELECT count(*) FROM sqlite_master") {}
};

}  // namespace testing_support
