#pragma once

#include <QString>

// Where the device keeps its files: the executable's folder, or TARVIK_HOME when set.
// Every returned folder path ends with a separator.
namespace AppPaths {
QString DataFolder();
QString DatabaseFolder();
QString DatabasePath();
// The central server's settings (address, user, password, TLS), read by RemoteConfig.
QString ConfigFilePath();
QString ImagesFolder();
QString ProductImagesFolder();
QString ClientImagesFolder();
} // namespace AppPaths
