#pragma once
// A file that this process cannot open for writing, as a user without the right to write it finds
// it: its write permissions taken away, or, for the super-user (whom permissions do not stop), the
// immutable attribute. Undone when it goes out of scope. Made before anything opens the file: the
// descriptor it uses would drop the engine's locks of the file when closed.
#include <QString>

namespace testing_support {

class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    // False where neither way works here (a file system without the attribute); skip then.
    bool made() const { return how_ != None; }

private:
    enum How { None, Permissions, Immutable };
    bool setImmutable(bool on) const;
    QString path_;
    How how_ = None;
};

}  // namespace testing_support
