-- Display database ("KScreen.mdb"), current structure (version 1).
-- The layout of the public display's three screens, one table per screen (Notes: the
-- scoreboard, Llistats: the lists, Crono: the clock), one row per element of a layout profile
-- (NomRecurs), read in the order of Id; and the pictures and videos bound to keys (Recursos).
-- Positions and picture sizes are twips, font sizes points, colours the old platform's numbers
-- (red in the low byte). Yes/No fields are INTEGER 0/1.

CREATE TABLE "Notes" (
  "Id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "NomRecurs" TEXT,
  "NomObjecte" TEXT,
  "Left" INTEGER,
  "Top" INTEGER,
  "Tamany" INTEGER,
  "Llarg" INTEGER,
  "Bold" INTEGER NOT NULL DEFAULT 0,
  "Italic" INTEGER NOT NULL DEFAULT 0,
  "Under" INTEGER NOT NULL DEFAULT 0,
  "Transparent" INTEGER NOT NULL DEFAULT 0,
  "Font" TEXT,
  "Visible" INTEGER NOT NULL DEFAULT 0,
  "CFons" INTEGER,
  "CFont" INTEGER
);

CREATE TABLE "Llistats" (
  "Id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "NomRecurs" TEXT,
  "NomObjecte" TEXT,
  "Left" INTEGER,
  "Top" INTEGER,
  "Tamany" INTEGER,
  "Llarg" INTEGER,
  "Bold" INTEGER NOT NULL DEFAULT 0,
  "Italic" INTEGER NOT NULL DEFAULT 0,
  "Under" INTEGER NOT NULL DEFAULT 0,
  "Font" TEXT,
  "Visible" INTEGER NOT NULL DEFAULT 0,
  "CFons" INTEGER,
  "CFont" INTEGER
);

CREATE TABLE "Crono" (
  "Id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "NomRecurs" TEXT,
  "NomObjecte" TEXT,
  "Left" INTEGER,
  "Top" INTEGER,
  "Tamany" INTEGER,
  "Llarg" INTEGER,
  "Bold" INTEGER NOT NULL DEFAULT 0,
  "Italic" INTEGER NOT NULL DEFAULT 0,
  "Under" INTEGER NOT NULL DEFAULT 0,
  "Font" TEXT,
  "Visible" INTEGER NOT NULL DEFAULT 0,
  "CFons" INTEGER,
  "CFont" INTEGER
);

CREATE TABLE "Recursos" (
  "Id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Nom" TEXT,
  "Recurs" TEXT,
  "Direccio" TEXT,
  "Tecla" TEXT,
  "Enllas" TEXT,
  "Completa" INTEGER NOT NULL DEFAULT 0
);

CREATE UNIQUE INDEX "Recursos_Nom" ON "Recursos" ("Nom");
CREATE INDEX "Notes_NomRecurs" ON "Notes" ("NomRecurs");
CREATE INDEX "Llistats_NomRecurs" ON "Llistats" ("NomRecurs");
CREATE INDEX "Crono_NomRecurs" ON "Crono" ("NomRecurs");
