#pragma once

// Names in the program folder that the program and its updater agree on.
namespace kis::update {

// The folder beside the program into which the program writes new program files.
inline constexpr char UpdateFolderName[] = "Update";
// The journal of a copy of new files over the program folder while it is in progress.
inline constexpr char CopyJournalName[] = ".update-journal";
// In the update folder: the files (digest and name a line) that the updater could not copy, so that
// the program does not hand the same files over again and again.
inline constexpr char FailedCopyName[] = ".failed-copy";

} // namespace kis::update
