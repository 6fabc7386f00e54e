-- Query file, oldest structure (version 1), the one the structure upgrade starts from.
-- Yes/No fields are INTEGER 0/1; results, ranks and D values are TEXT in their stored forms;
-- dates are TEXT; pictures are BLOB.

CREATE TABLE "Dades" (
  "Model" TEXT,
  "Versio" INTEGER,
  "Titol" TEXT,
  "SiNoPunts" INTEGER,
  "OpNotes" INTEGER,
  "TxNum" TEXT,
  "ChExclou" INTEGER,
  "ChValor" INTEGER,
  "NumGm" INTEGER,
  "NumPar" INTEGER,
  "NumNt" INTEGER,
  "Concurs" TEXT,
  "NomAcumulat" TEXT,
  "PathAcumulat" TEXT
);

CREATE TABLE "Competicio" (
  "Competicio" TEXT,
  "Lloc" TEXT,
  "Data" TEXT,
  "Path" TEXT,
  "Id_Compe" INTEGER
);

CREATE TABLE "Notes" (
  "cognoms" TEXT,
  "Licencia" INTEGER,
  "Dataneix" TEXT,
  "Categoria" TEXT,
  "Fed" TEXT,
  "Club" TEXT,
  "Competicio" TEXT,
  "Id_Compe" INTEGER,
  "Concurs" TEXT,
  "Exclou" INTEGER NOT NULL DEFAULT 0,
  "Salt" TEXT,
  "Parale" TEXT,
  "Barra" TEXT,
  "Terra" TEXT,
  "Total" TEXT,
  "RanSal" TEXT,
  "RanPar" TEXT,
  "RanBar" TEXT,
  "RanTer" TEXT,
  "RanTot" TEXT,
  "PuntSal" REAL,
  "PuntPar" REAL,
  "PuntBar" REAL,
  "PuntTer" REAL,
  "PuntTot" REAL,
  "SiNoNotaSal" INTEGER NOT NULL DEFAULT 1,
  "SiNoNotaPar" INTEGER NOT NULL DEFAULT 1,
  "SiNoNotaBar" INTEGER NOT NULL DEFAULT 1,
  "SiNoNotaTer" INTEGER NOT NULL DEFAULT 1,
  "SiNoNotaTotal" INTEGER NOT NULL DEFAULT 1,
  "SiNoPuntsSal" INTEGER NOT NULL DEFAULT 1,
  "SiNoPuntsPar" INTEGER NOT NULL DEFAULT 1,
  "SiNoPuntsBar" INTEGER NOT NULL DEFAULT 1,
  "SiNoPuntsTer" INTEGER NOT NULL DEFAULT 1,
  "SiNoPuntsTotal" INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE "Gim" (
  "cognoms" TEXT,
  "Licencia" INTEGER,
  "Categoria" TEXT,
  "Club" TEXT,
  "Fed" TEXT,
  "Dataneix" TEXT,
  "TotalSalt" TEXT,
  "Parale" TEXT,
  "Barra" TEXT,
  "Terra" TEXT,
  "Total" TEXT,
  "NumCom" INTEGER,
  "NumSal" INTEGER,
  "NumPar" INTEGER,
  "NumBar" INTEGER,
  "NumTer" INTEGER,
  "RanSal" TEXT,
  "RanPar" TEXT,
  "RanBar" TEXT,
  "RanTer" TEXT,
  "RanTot" TEXT,
  "PuntSal" REAL,
  "PuntPar" REAL,
  "PuntBar" REAL,
  "PuntTer" REAL,
  "PuntTot" REAL,
  "EquipSal" TEXT,
  "EquipPar" TEXT,
  "EquipBar" TEXT,
  "EquipTer" TEXT,
  "EquipTot" TEXT,
  "EquipTotal" TEXT,
  "PenEquip" TEXT,
  "ClasMillor" TEXT,
  "PuntEquipSal" TEXT,
  "PuntEquipPar" TEXT,
  "PuntEquipBar" TEXT,
  "PuntEquipTer" TEXT,
  "PuntEquipTot" TEXT,
  "PuntEquipTotal" TEXT
);

CREATE INDEX "Notes_Licencia" ON "Notes" ("Licencia");
CREATE INDEX "Gim_Licencia" ON "Gim" ("Licencia");

-- The one row of a new file at this version.
INSERT INTO "Dades" ("Model", "Versio", "SiNoPunts", "OpNotes", "ChExclou", "ChValor", "NumGm", "NumPar", "NumNt")
VALUES ('CFEM', 1, 0, 0, 0, 0, 5, 4, 3);
