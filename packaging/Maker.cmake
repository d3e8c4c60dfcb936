# The maker's name, address and web site, as the program shows them (MAKER, CONTACT, HOMEPAGE), and
# the program's VERSION: what the Debian package and the Windows program's details say.
file(READ ${CMAKE_SOURCE_DIR}/help/Maker.h maker_header)
string(REGEX MATCH "name\\(\\) {[^\"]*\"([^\"]+)\"" _ "${maker_header}")
set(MAKER "${CMAKE_MATCH_1}")
string(REGEX MATCH "contactEmail\\(\\) {[^\"]*\"([^\"]+)\"" _ "${maker_header}")
set(CONTACT "${CMAKE_MATCH_1}")
string(REGEX MATCH "webSiteShown\\(\\) {[^\"]*\"([^\"]+)\"" _ "${maker_header}")
set(HOMEPAGE "https://${CMAKE_MATCH_1}")
set(VERSION ${PROJECT_VERSION})
