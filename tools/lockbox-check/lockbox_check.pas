{ Prints keys and encrypted files made by TurboPower LockBox 2 itself, for
  the known answers of the C++ block-cipher library. Build it beside LockBox
  2's LbCipher.pas and LbProc.pas (see README.md). }
{$mode delphi}
{$H+}
program lockbox_check;

uses
  Classes, SysUtils, LbCipher, LbProc;

type
  TCipher = (cBlowfish, cDes, cTripleDes, cAes128);

const
  CipherNames : array[TCipher] of string = ('blowfish', 'des', '3des', 'aes128');
  KeySizes : array[TCipher] of Integer = (16, 8, 16, 16);

function Bytes(const A : array of Byte) : RawByteString;
var
  I : Integer;
begin
  SetLength(Result, Length(A));
  for I := 0 to High(A) do
    Result[I + 1] := AnsiChar(A[I]);
end;

function Hex(const Buf; Size : Integer) : string;
var
  I : Integer;
begin
  Result := '';
  for I := 0 to Size - 1 do
    Result := Result + IntToHex(PByteArray(@Buf)^[I], 2);
end;

function HexStr(const S : RawByteString) : string;
begin
  if S = '' then
    Result := '-'
  else
    Result := Hex(S[1], Length(S));
end;

{ What TLbBlowfish/TLbDES/TLb3DES/TLbRijndael(ks128).GenerateKey store:
  GenerateLMDKey(FKey, SizeOf(FKey), Passphrase). }
function KeyOf(C : TCipher; const Password : RawByteString) : TKey128;
begin
  FillChar(Result, SizeOf(Result), 0);
  GenerateLMDKey(Result, KeySizes[C], Password);
end;

{ What EncryptStream/DecryptStream of those components do in cmECB. }
function Run(C : TCipher; const Key : TKey128; const Data : RawByteString;
  Encrypt : Boolean) : RawByteString;
var
  InS, OutS : TMemoryStream;
begin
  InS := TMemoryStream.Create;
  OutS := TMemoryStream.Create;
  try
    if Data <> '' then
      InS.WriteBuffer(Data[1], Length(Data));
    InS.Position := 0;
    case C of
      cBlowfish : BFEncryptStream(InS, OutS, Key, Encrypt);
      cDes : DESEncryptStream(InS, OutS, PKey64(@Key)^, Encrypt);
      cTripleDes : TripleDESEncryptStream(InS, OutS, Key, Encrypt);
      cAes128 : RDLEncryptStream(InS, OutS, Key, 16, Encrypt);
    end;
    SetLength(Result, OutS.Size);
    if OutS.Size > 0 then
      Move(OutS.Memory^, Result[1], OutS.Size);
  finally
    InS.Free;
    OutS.Free;
  end;
end;

procedure PrintDigests;
var
  Long : RawByteString;
  Digest : array[0..31] of Byte;
  I, N : Integer;
const
  Sizes : array[0..2] of Integer = (8, 16, 32);
begin
  SetLength(Long, 300);
  for I := 1 to 300 do
    Long[I] := AnsiChar((I * 7 + 3) and $FF);
  for N in Sizes do begin
    HashLMD(Digest, N, Digest, 0);
    WriteLn('lmd empty ', N, ' ', Hex(Digest, N));
    HashLMD(Digest, N, PAnsiChar('abc')^, 3);
    WriteLn('lmd abc ', N, ' ', Hex(Digest, N));
    HashLMD(Digest, N, Long[1], Length(Long));
    WriteLn('lmd pattern300 ', N, ' ', Hex(Digest, N));
  end;
end;

{ Single blocks with the published test keys: shows whether each cipher is
  the standard one and in which byte order. }
procedure PrintBlocks;
const
  BfKey : TKey128 = ($F0, $E1, $D2, $C3, $B4, $A5, $96, $87,
                     $78, $69, $5A, $4B, $3C, $2D, $1E, $0F);
  DesKey : TKey64 = ($13, $34, $57, $79, $9B, $BC, $DF, $F1);
  DesPlain : TDESBlock = ($01, $23, $45, $67, $89, $AB, $CD, $EF);
  TdesKey : TKey128 = ($01, $23, $45, $67, $89, $AB, $CD, $EF,
                       $23, $45, $67, $89, $AB, $CD, $EF, $01);
  TdesPlain : TDESBlock = ($6B, $C1, $BE, $E2, $2E, $40, $9F, $96);
  AesKey : TKey128 = ($00, $01, $02, $03, $04, $05, $06, $07,
                      $08, $09, $0A, $0B, $0C, $0D, $0E, $0F);
  AesPlain : TRDLBlock = ($00, $11, $22, $33, $44, $55, $66, $77,
                          $88, $99, $AA, $BB, $CC, $DD, $EE, $FF);
  BfPlain : array[0..7] of Byte = ($FE, $DC, $BA, $98, $76, $54, $32, $10);
var
  Bf : TBFContext;
  BfBlock : TBFBlock;
  Des : TDESContext;
  Tdes : TTripleDESContext;
  DesBlock : TDESBlock;
  Rdl : TRDLContext;
  RdlBlock : TRDLBlock;
begin
  InitEncryptBF(BfKey, Bf);
  Move(BfPlain, BfBlock, 8);
  EncryptBF(Bf, BfBlock, True);
  WriteLn('block blowfish ', Hex(BfBlock, 8));
  EncryptBF(Bf, BfBlock, False);
  WriteLn('block blowfish-back ', Hex(BfBlock, 8));
  FillChar(BfBlock, 8, 0);
  EncryptBF(Bf, BfBlock, True);
  WriteLn('block blowfish-zero ', Hex(BfBlock, 8));

  InitEncryptDES(DesKey, Des, True);
  DesBlock := DesPlain;
  EncryptDES(Des, DesBlock);
  WriteLn('block des ', Hex(DesBlock, 8));

  InitEncryptTripleDES(TdesKey, Tdes, True);
  DesBlock := TdesPlain;
  EncryptTripleDES(Tdes, DesBlock);
  WriteLn('block 3des ', Hex(DesBlock, 8));

  InitEncryptRDL(AesKey, 16, Rdl, True);
  RdlBlock := AesPlain;
  EncryptRDL(Rdl, RdlBlock);
  WriteLn('block aes128 ', Hex(RdlBlock, 16));
end;

var
  Passwords : array of RawByteString;
  PasswordNames : array of string;
  Texts : array of RawByteString;
  TextNames : array of string;


procedure Setup;
begin
  SetLength(Passwords, 6);
  SetLength(PasswordNames, 6);
  PasswordNames[0] := 'secret';     Passwords[0] := 'secret';
  PasswordNames[1] := 'empty';      Passwords[1] := '';
  PasswordNames[2] := 'password8';  Passwords[2] := 'password';
  PasswordNames[3] := 'fox';        Passwords[3] := 'The quick brown fox jumps over the lazy dog';
  { "Пароль" and "Ёжик в тумане" as code page 1251 bytes }
  PasswordNames[4] := 'cyr';
  Passwords[4] := Bytes([$CF, $E0, $F0, $EE, $EB, $FC]);
  PasswordNames[5] := 'cyrlong';
  Passwords[5] := Bytes([$A8, $E6, $E8, $EA, $20, $E2, $20, $F2, $F3, $EC, $E0, $ED, $E5]);

  SetLength(Texts, 8);
  SetLength(TextNames, 8);
  TextNames[0] := 't0';   Texts[0] := '';
  TextNames[1] := 't7';   Texts[1] := 'abcdefg';
  TextNames[2] := 't8';   Texts[2] := '12345678';
  TextNames[3] := 't15';  Texts[3] := 'fifteen bytes!!';
  TextNames[4] := 't16';  Texts[4] := 'sixteen bytes!!!';
  TextNames[5] := 't17';  Texts[5] := 'seventeen bytes!!';
  TextNames[6] := 't33';  Texts[6] := 'Line one.'#13#10'Line two.'#13#10'Line three.';
  { "Секретная страница" in code page 1251 }
  TextNames[7] := 'tcyr';
  Texts[7] := Bytes([$D1, $E5, $EA, $F0, $E5, $F2, $ED, $E0, $FF, $20,
                     $F1, $F2, $F0, $E0, $ED, $E8, $F6, $E0]);
end;

var
  C : TCipher;
  P, T : Integer;
  Key : TKey128;
  Sealed : RawByteString;
  Failures : Integer;
begin
  Setup;
  Failures := 0;
  PrintDigests;
  PrintBlocks;
  for C := Low(TCipher) to High(TCipher) do
    for P := 0 to High(Passwords) do begin
      Key := KeyOf(C, Passwords[P]);
      WriteLn('key ', CipherNames[C], ' ', PasswordNames[P], ' ', Hex(Key, KeySizes[C]));
    end;
  for C := Low(TCipher) to High(TCipher) do
    for P := 0 to High(Passwords) do
      for T := 0 to High(Texts) do begin
        Key := KeyOf(C, Passwords[P]);
        Sealed := Run(C, Key, Texts[T], True);
        WriteLn('file ', CipherNames[C], ' ', PasswordNames[P], ' ', TextNames[T], ' ',
          HexStr(Sealed));
        if Run(C, Key, Sealed, False) <> Texts[T] then begin
          WriteLn('roundtrip-failed ', CipherNames[C], ' ', PasswordNames[P], ' ', TextNames[T]);
          Inc(Failures);
        end;
      end;
  if Failures > 0 then
    Halt(1);
end.
