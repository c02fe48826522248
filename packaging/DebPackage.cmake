# The Debian package: `cpack -G DEB` in a build tree writes
# lexoran_VERSION_ARCH.deb from the install rules, under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lexoran developers")
set(CPACK_PACKAGE_CONTACT "Lexoran developers <maintainers@lexoran.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-puzzle solver for crosswords and word games")
set(CPACK_PACKAGE_DESCRIPTION
    "Lexoran lists every word of a dictionary that fits a pattern of known
letters, with a wildcard for each unknown letter, optionally leaving out
words with given letters. When nothing fits and exactly one letter is
unknown, it offers to search for the words that rearrange the known
letters plus any one letter.
.
The package holds the window lexoran2, the command-line companion lexoran
and the bundled English dictionary.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared-library dependencies are computed by dpkg-shlibdeps. Qt loads its
# platform plugins at run time, so no library names them: the window needs
# the package that holds them to open at all. WordNet's database files are
# read in place, also by no library: the meanings need the package of them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, wordnet-base")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
