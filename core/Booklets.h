#pragma once
// Booklet letters: which of the five booklet keys (A to E) a read sheet is judged against.
#include <QChar>
#include <QStringView>

namespace core {

// Booklets A to E are 0 to 4.
inline constexpr int kBookletCount = 5;

// The booklet a letter names as it is written: "A" to "E" give 0 to 4, anything else -1 (a blank
// and a lower-case letter too). Where a letter is taken as typed or stored, not as judged.
int exactBookletIndex(QStringView letter);

// The key pair of a booklet letter: "A" to "E" give 0 to 4; a blank (or no letter at all) counts as
// "A", as the check screens treat a blank booklet, and a lower-case letter as its upper case. Any
// other letter gives -1: the sheet has no key and must not be judged.
int bookletIndex(QStringView letter);

// "A" to "E" for 0 to 4.
inline QChar bookletLetter(int booklet) { return QChar(u'A' + booklet); }

}  // namespace core
