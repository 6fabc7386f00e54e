-- Competition file, oldest structure (version 1), the one the structure upgrade starts from.
-- Yes/No fields are INTEGER 0/1; scores, totals and ranks are TEXT in their stored forms;
-- dates are TEXT; pictures are BLOB.

CREATE TABLE "Dades" (
  "Model" TEXT,
  "Versio" INTEGER,
  "Titol" TEXT,
  "Lloc" TEXT,
  "Data" TEXT,
  "Concurs" INTEGER,
  "TipusRot" INTEGER,
  "NumGm" INTEGER,
  "NumPar" INTEGER,
  "NumNt" INTEGER,
  "1LogoNom" BLOB,
  "Compe" TEXT
);

CREATE TABLE "gim" (
  "Dorsal" INTEGER,
  "cognoms" TEXT,
  "Licencia" INTEGER,
  "Dataneix" TEXT,
  "Categoria" TEXT,
  "Club" TEXT,
  "Fed" TEXT,
  "Grup" TEXT,
  "Salt1" TEXT,
  "Salt2" TEXT,
  "TotalSalt" TEXT,
  "Parale" TEXT,
  "Barra" TEXT,
  "Terra" TEXT,
  "Total" TEXT,
  "RanSal" TEXT,
  "RanPar" TEXT,
  "RanBar" TEXT,
  "RanTer" TEXT,
  "RanTot" TEXT,
  "EquipSal" TEXT,
  "EquipPar" TEXT,
  "EquipBar" TEXT,
  "EquipTer" TEXT,
  "EquipTot" TEXT,
  "EquipTotal" TEXT,
  "PenEquip" TEXT,
  "ClasMillor" TEXT
);
CREATE INDEX "gim_Dorsal" ON "gim" ("Dorsal");
CREATE INDEX "gim_Licencia" ON "gim" ("Licencia");

CREATE TABLE "Rot" (
  "Subdivisio" INTEGER,
  "Rotacio" TEXT,
  "Aparell" INTEGER,
  "OrdrePas" INTEGER,
  "Num" INTEGER,
  "Nom" TEXT,
  "Club" TEXT,
  "Categoria" TEXT,
  "EXPEXE" TEXT,
  "CTCEXE" TEXT,
  "J1EXE" TEXT,
  "J2EXE" TEXT,
  "J3EXE" TEXT,
  "J4EXE" TEXT,
  "J5EXE" TEXT,
  "J6EXE" TEXT,
  "TOTALEXE" TEXT,
  "PANAL" TEXT,
  "TOTAL" TEXT,
  "EXPEXE2" TEXT,
  "CTCEXE2" TEXT,
  "J1EXE2" TEXT,
  "J2EXE2" TEXT,
  "J3EXE2" TEXT,
  "J4EXE2" TEXT,
  "J5EXE2" TEXT,
  "J6EXE2" TEXT,
  "TOTALEXE2" TEXT,
  "PANAL2" TEXT,
  "TOTAL2" TEXT,
  "HEscalfament" TEXT,
  "HCompeticio" TEXT,
  "Control" INTEGER
);
CREATE INDEX "Rot_Num" ON "Rot" ("Num");
CREATE INDEX "Rot_Aparell" ON "Rot" ("Aparell", "OrdrePas");

CREATE TABLE "Jutges" (
  "Nom" TEXT,
  "NumJut" TEXT,
  "NumAparell" INTEGER,
  "Aparell" TEXT,
  "Club" TEXT,
  "Fed" TEXT,
  "SiNoRes" INTEGER NOT NULL DEFAULT 0,
  "TipusCom" TEXT
);

CREATE TABLE "Entrenador" (
  "Entrenador" TEXT,
  "Equip" TEXT,
  "Fed" TEXT,
  "Federacio" TEXT,
  "Licencia" INTEGER
);
CREATE INDEX "Entrenador_Licencia" ON "Entrenador" ("Licencia");

CREATE TABLE "Grups" (
  "Grup" TEXT
);

CREATE TABLE "PenEquip" (
  "NumPen" TEXT,
  "Club" TEXT,
  "VarPen" TEXT,
  "descripcio" TEXT
);

CREATE TABLE "Concurs" (
  "Categoria" TEXT,
  "Concurs" INTEGER,
  "NomConcurs" TEXT,
  "Opti" INTEGER,
  "Control" INTEGER
);

CREATE TABLE "Vincles" (
  "Vincle" TEXT,
  "Valor" TEXT
);


-- The one row of a new file at this version.
INSERT INTO "Dades" ("Model", "Versio", "Concurs", "TipusRot", "NumGm", "NumPar", "NumNt")
VALUES ('AFEM', 1, 1, 1, 5, 4, 3);
