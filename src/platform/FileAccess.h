#pragma once

#include <QFileDevice>
#include <QString>

// Who may read the office's files. The database folder, its archives and the working folder hold
// personal data: they are the owner's alone, or the owner's and his group's where the folder
// they lie in is shared with a group (writable by the group).
namespace fileaccess {

// Is the folder shared with its group: may the group write in it?
bool isGroupShared(const QString &folder);

// The permissions of a folder or a file that should be private, with or without the group.
QFileDevice::Permissions folderPermissions(bool group);
QFileDevice::Permissions filePermissions(bool group);

// Makes the folder (with missing parents) and gives it the private permissions; an existing
// folder keeps its own. The group shares it when the folder it is made in is shared.
bool makePrivateFolder(const QString &folder);

// Gives a file the private permissions of the folder it lies in (the group's share included when
// that folder is shared with it).
bool protectFile(const QString &file);

// Takes away from others (and from the group, unless the folder is shared with it) every right on
// the folder and everything in it; never adds one. Only the owner may do that: true when anything
// was changed.
bool tightenFolder(const QString &folder);

// Is anyone but the owner and the group allowed into the folder?
bool isOpenToOthers(const QString &folder);

// The process's file mask that gives everything the program creates from now on the private
// permissions of a program folder (shared with the group when it is).
void restrictNewFiles(const QString &programFolder);

} // namespace fileaccess
