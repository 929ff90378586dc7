#pragma once
// Texts of the files the program reads, as their writers lay them out: shared
// by the tests that build these files and by the fuzz targets' seed inputs.

#include <string>

namespace ztest {

// One entry of parameters.xml, as the program writes it.
inline std::string parameterEntry(const std::string& name, const std::string& value)
{
    return "\t<parameter name=\"" + name + "\" value=\"" + value + "\" />\n";
}

// A whole parameters.xml around entries.
inline std::string parametersXml(const std::string& entries)
{
    return "<?xml version=\"1.0\"?>\n<parameters>\n" + entries + "</parameters>\n";
}

// A UserCfg.opt as the simulator writes it (CR LF line ends) with one line of our own.
inline std::string userCfgText(const std::string& line)
{
    return "Version 75\r\n{Graphics\r\n\tPreset Custom\r\n}\r\n" + line + "\r\nLastVersion 1.37\r\n";
}

// The line of UserCfg.opt naming the packages folder.
inline std::string installedPackagesLine(const std::string& folderUtf8)
{
    return "InstalledPackagesPath \"" + folderUtf8 + "\"";
}

// A RealTraffic licence file holding a key.
inline std::string licenceFileText(const std::string& key, const std::string& name = "x")
{
    return "{\"License\":\"" + key + "\",\"Name\":\"" + name + "\"}";
}

}  // namespace ztest
