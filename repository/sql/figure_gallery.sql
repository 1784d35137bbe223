-- The local figure gallery: a tree of categories (the top level is id 0 and has no row)
-- and the figures filed in them, with their pictures at three sizes and their content as
-- the program's clipboard data. The program only reads and changes rows; this script is
-- how the shipped file (and every test's file) is made.
CREATE TABLE categories (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    parentId INTEGER NOT NULL DEFAULT 0,
    fullPath TEXT NOT NULL DEFAULT '/'
);
CREATE INDEX categories_by_parent ON categories (parentId);

CREATE TABLE figures (
    id INTEGER PRIMARY KEY,
    name TEXT,
    categoryId INTEGER,
    header TEXT,
    footer TEXT,
    imageData BLOB,
    thumbnailImageData BLOB,
    smallImageData BLOB,
    figureData BLOB,
    clipboardData BLOB,
    hashCode TEXT,
    lastUpdated TEXT,
    fullPath TEXT,
    userCreated INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX figures_by_category ON figures (categoryId);
