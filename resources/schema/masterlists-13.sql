-- Master-lists database, current structure (version 13).
-- Yes/No fields are INTEGER 0/1; dates are TEXT; pictures are BLOB. Columns stand in the order the structure upgrade gives them.

CREATE TABLE "El Meu Equip" (
  "licencia" INTEGER,
  "club" TEXT,
  "fed" TEXT,
  "Nif" TEXT,
  "direccio" TEXT,
  "Ciutat" TEXT,
  "CodiPostal" TEXT,
  "1Telefon" TEXT,
  "2Telefon" TEXT,
  "Fax" TEXT,
  "Email" TEXT,
  "Web" TEXT,
  "Fotos" BLOB,
  "Versio" INTEGER,
  "LogoFila" REAL,
  "LogoColumna" REAL,
  "LogoAlsada" REAL,
  "LogoAmplada" REAL,
  "LogoApaAfa" BLOB
);

CREATE TABLE "Gimnasta" (
  "Gimnasta" TEXT,
  "Nom" TEXT,
  "Cognom1" TEXT,
  "BuscarCognom" TEXT,
  "BuscarCognom2" TEXT,
  "licencia" INTEGER,
  "LicenciaFed" TEXT,
  "DNI" TEXT,
  "Dataneix" TEXT,
  "categoria" TEXT,
  "categoria2" TEXT,
  "club" TEXT,
  "fed" TEXT,
  "Direccio" TEXT,
  "ciutat" TEXT,
  "CodiPostal" TEXT,
  "Provincia" TEXT,
  "telefon" TEXT,
  "email" TEXT,
  "web" TEXT,
  "Fotos" BLOB,
  "Selec" INTEGER NOT NULL DEFAULT 0,
  "Fem" INTEGER NOT NULL DEFAULT 0,
  "Mas" INTEGER NOT NULL DEFAULT 0,
  "Rit" INTEGER NOT NULL DEFAULT 0,
  "Air" INTEGER NOT NULL DEFAULT 0,
  "Tra" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "Jutges" (
  "Jutges" TEXT,
  "Nom" TEXT,
  "Cognom1" TEXT,
  "BuscarCognom" TEXT,
  "BuscarCognom2" TEXT,
  "licencia" INTEGER,
  "LicenciaFed" TEXT,
  "Nif" TEXT,
  "Dataneix" TEXT,
  "categoria" TEXT,
  "fed" TEXT,
  "Federacio" TEXT,
  "Direccio" TEXT,
  "ciutat" TEXT,
  "codipostal" TEXT,
  "Provincia" TEXT,
  "telefon1" TEXT,
  "telefon2" TEXT,
  "Fax" TEXT,
  "email" TEXT,
  "web" TEXT,
  "Fotos" BLOB,
  "Fem" INTEGER NOT NULL DEFAULT 0,
  "Mas" INTEGER NOT NULL DEFAULT 0,
  "Rit" INTEGER NOT NULL DEFAULT 0,
  "Air" INTEGER NOT NULL DEFAULT 0,
  "Tra" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "Entrenador" (
  "Entrenador" TEXT,
  "Nom" TEXT,
  "Cognom1" TEXT,
  "BuscarCognom" TEXT,
  "BuscarCognom2" TEXT,
  "licencia" INTEGER,
  "LicenciaFed" TEXT,
  "DNI" TEXT,
  "Dataneix" TEXT,
  "categoria" TEXT,
  "club" TEXT,
  "fed" TEXT,
  "Direccio" TEXT,
  "ciutat" TEXT,
  "codipostal" TEXT,
  "Provincia" TEXT,
  "telefon" TEXT,
  "email" TEXT,
  "web" TEXT,
  "Fotos" BLOB,
  "Fem" INTEGER NOT NULL DEFAULT 0,
  "Mas" INTEGER NOT NULL DEFAULT 0,
  "Rit" INTEGER NOT NULL DEFAULT 0,
  "Air" INTEGER NOT NULL DEFAULT 0,
  "Tra" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "Club" (
  "Club" TEXT,
  "licencia" INTEGER,
  "LicenciaFed" TEXT,
  "NIF" TEXT,
  "Fed" TEXT,
  "Federacio" TEXT,
  "ter" TEXT,
  "Territorial" TEXT,
  "Direccio" TEXT,
  "ciutat" TEXT,
  "codipostal" TEXT,
  "Provincia" TEXT,
  "telefon1" TEXT,
  "telefon2" TEXT,
  "Fax" TEXT,
  "email" TEXT,
  "web" TEXT,
  "Fotos" BLOB,
  "selec" INTEGER NOT NULL DEFAULT 0,
  "Fem" INTEGER NOT NULL DEFAULT 0,
  "Mas" INTEGER NOT NULL DEFAULT 0,
  "Rit" INTEGER NOT NULL DEFAULT 0,
  "Air" INTEGER NOT NULL DEFAULT 0,
  "Tra" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "Equips" (
  "Id" INTEGER,
  "Prefe" INTEGER NOT NULL DEFAULT 0,
  "Equip" TEXT
);

CREATE TABLE "Federacio" (
  "Federacio" TEXT,
  "abre" TEXT,
  "selec" INTEGER NOT NULL DEFAULT 0,
  "Logo" BLOB,
  "Ter" TEXT
);

CREATE TABLE "Categoria" (
  "Categoria" TEXT,
  "Grup" INTEGER NOT NULL DEFAULT 0,
  "Selec" INTEGER NOT NULL DEFAULT 0,
  "Fem" INTEGER NOT NULL DEFAULT 0,
  "Mas" INTEGER NOT NULL DEFAULT 0,
  "Rit" INTEGER NOT NULL DEFAULT 0,
  "Air" INTEGER NOT NULL DEFAULT 0,
  "DSalt" TEXT,
  "DParale" TEXT,
  "DBarra" TEXT,
  "DTerra" TEXT,
  "Tra" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "CategoriaGrup" (
  "Grup" TEXT,
  "categoria" TEXT,
  "Fem" INTEGER NOT NULL DEFAULT 0,
  "Tra" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "CategoriaAuto" (
  "Categoria1" TEXT,
  "De" INTEGER,
  "A" INTEGER,
  "Categoria2" TEXT,
  "Fem" INTEGER NOT NULL DEFAULT 0,
  "Tra" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "CategoriaJut" (
  "CategoriaJut" TEXT,
  "selec" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "CategoriaEntrena" (
  "CategoriaEntrena" TEXT,
  "selec" INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "FormatCognoms" (
  "Format" TEXT
);

CREATE TABLE "Puntuacio" (
  "Nom" TEXT,
  "NumPunt" INTEGER,
  "NumVal" REAL
);

CREATE TABLE "Concurs" (
  "Concurs" TEXT
);

CREATE INDEX "Gimnasta_licencia" ON "Gimnasta" ("licencia");
CREATE INDEX "Jutges_licencia" ON "Jutges" ("licencia");
CREATE INDEX "Entrenador_licencia" ON "Entrenador" ("licencia");
CREATE INDEX "Club_licencia" ON "Club" ("licencia");
CREATE INDEX "Federacio_abre" ON "Federacio" ("abre");
-- A category's name is its key: the file refuses a second row of the same name.
CREATE UNIQUE INDEX "Categoria_Categoria" ON "Categoria" ("Categoria" COLLATE NOCASE);

-- The own club's row, which keeps the structure version.
INSERT INTO "El Meu Equip" ("Versio") VALUES (13);
